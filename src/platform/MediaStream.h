#pragma once
// A media file that is still arriving: the download appends to it on the UI thread while a
// player reads it, possibly from its own decoding thread. Reads on the UI thread never wait;
// reads elsewhere wait until the bytes they ask for are there, the download ends, or the
// stream is aborted. The bytes are spooled to a temporary file, not held in memory.
#include <QIODevice>
#include <QMutex>
#include <QTemporaryFile>
#include <QWaitCondition>
#include <atomic>

namespace zuvo {

class MediaStream : public QIODevice {
    Q_OBJECT
  public:
    explicit MediaStream(QObject* parent = nullptr);
    ~MediaStream() override;

    // Download side (UI thread).
    void setExpectedSize(qint64 bytes); // from the reply's headers; -1 unknown
    bool append(const QByteArray& chunk);
    void finish();           // every byte is there
    void fail();             // the download broke off: readers see the end
    void abort() { fail(); } // the player is going away: wake any waiting reader

    qint64 received() const;
    qint64 expectedSize() const;
    bool isComplete() const;
    bool hasFailed() const;
    // Whether a player may open the stream before its end: an MP4 whose index ("moov") comes
    // before its media data and has arrived with `margin` bytes after it. Any other layout
    // (index at the end, another format) is opened only once complete.
    bool canStartEarly(qint64 margin = 256 * 1024) const;
    // The file the bytes are spooled to (removed with the stream); whole once complete.
    QString spoolPath() const { return m_spool.fileName(); }

    // QIODevice: random access over what has arrived; the size is the expected one when known.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

  signals:
    void grew(); // more bytes arrived, or the download ended
  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    mutable QMutex m_lock;
    QWaitCondition m_more;
    mutable QTemporaryFile m_spool;
    qint64 m_received = 0;
    qint64 m_expected = -1;
    bool m_complete = false;
    std::atomic<bool> m_failed{false};
};

} // namespace zuvo
