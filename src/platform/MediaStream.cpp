#include "MediaStream.h"
#include "Log.h"
#include <QDir>
#include <QMutexLocker>
#include <QThread>

namespace zuvo {

MediaStream::MediaStream(QObject* parent)
    : QIODevice(parent), m_spool(QDir::tempPath() + QStringLiteral("/zuvo-video-XXXXXX")) {
    if (!m_spool.open())
        logError(QStringLiteral("No temporary file for a video: ") + m_spool.errorString());
}

MediaStream::~MediaStream() {
    fail();
}

void MediaStream::setExpectedSize(qint64 bytes) {
    QMutexLocker lock(&m_lock);
    m_expected = bytes;
}

bool MediaStream::append(const QByteArray& chunk) {
    {
        QMutexLocker lock(&m_lock);
        if (m_complete || m_failed) return false;
        // Reads move the same file position, so the write seeks back to the end first. The flush
        // comes before m_received grows, so the count never covers bytes still in a buffer.
        if (!m_spool.seek(m_received) || m_spool.write(chunk) != chunk.size() || !m_spool.flush()) {
            // fail() takes the same non-recursive mutex, so holding it here would deadlock.
            lock.unlock();
            logError(QStringLiteral("A video could not be spooled: ") + m_spool.errorString());
            fail();
            return false;
        }
        m_received += chunk.size();
    }
    m_more.wakeAll();
    emit grew();
    return true;
}

void MediaStream::finish() {
    {
        QMutexLocker lock(&m_lock);
        if (m_failed) return;
        m_complete = true;
        // The real count replaces the announced size, so size() is exact from here on.
        m_expected = m_received;
    }
    m_more.wakeAll();
    emit grew();
}

void MediaStream::fail() {
    {
        QMutexLocker lock(&m_lock);
        if (m_failed) return;
        m_failed = true;
    }
    m_more.wakeAll();
    emit grew();
}

qint64 MediaStream::received() const {
    QMutexLocker lock(&m_lock);
    return m_received;
}
qint64 MediaStream::expectedSize() const {
    QMutexLocker lock(&m_lock);
    return m_expected;
}
bool MediaStream::isComplete() const {
    QMutexLocker lock(&m_lock);
    return m_complete;
}
bool MediaStream::hasFailed() const {
    return m_failed;
}

bool MediaStream::canStartEarly(qint64 margin) const {
    QMutexLocker lock(&m_lock);
    if (m_failed) return false;
    // Walk the top-level boxes: 32-bit size and type, a 64-bit size after them when size is 1.
    qint64 at = 0;
    for (int boxes = 0; boxes < 64; ++boxes) {
        if (at + 16 > m_received || !m_spool.seek(at)) return false;
        const QByteArray head = m_spool.read(16);
        if (head.size() < 16) return false;
        const auto be = [&](int from, int n) {
            quint64 v = 0;
            for (int i = 0; i < n; ++i)
                v = (v << 8) | uchar(head[from + i]);
            return v;
        };
        const QByteArray type = head.mid(4, 4);
        if (boxes == 0 && type != "ftyp") return false;
        quint64 boxSize = be(0, 4);
        if (boxSize == 1) boxSize = be(8, 8);
        // A size no file has (a 64-bit one can be anything) ends the walk before it is used.
        if (boxSize < 8 || boxSize > quint64(1) << 40) return false;
        if (type == "moov") return at + qint64(boxSize) + margin <= m_received;
        if (type == "mdat") return false;
        at += qint64(boxSize);
    }
    return false;
}

bool MediaStream::open(OpenMode mode) {
    // Read-only and unbuffered: the base class must not read ahead past what has arrived.
    if (mode & WriteOnly) return false;
    return QIODevice::open(ReadOnly | Unbuffered);
}

qint64 MediaStream::size() const {
    QMutexLocker lock(&m_lock);
    return m_expected >= 0 ? m_expected : m_received;
}

bool MediaStream::atEnd() const {
    QMutexLocker lock(&m_lock);
    if (m_failed) return true;
    return m_complete && pos() >= m_received;
}

qint64 MediaStream::bytesAvailable() const {
    QMutexLocker lock(&m_lock);
    return std::max<qint64>(0, m_received - pos());
}

qint64 MediaStream::readData(char* data, qint64 maxSize) {
    const bool mayWait = QThread::currentThread() != thread();
    QMutexLocker lock(&m_lock);
    const qint64 at = pos();
    // Waits for at least one byte past the position, not for maxSize; the time limit makes it look
    // again every 100 ms even without a wake-up.
    while (mayWait && !m_failed && !m_complete && m_received <= at)
        m_more.wait(&m_lock, 100);
    if (m_failed) return -1;
    // At position 1000 with 1500 received, a 4096-byte request gets 500.
    const qint64 n = std::min(maxSize, m_received - at);
    // Nothing to give: the end for now. A reader on the UI thread must not be told "try again",
    // which some demuxers answer by asking again at once, for ever.
    if (n <= 0) return -1;
    if (!m_spool.seek(at)) return -1;
    return m_spool.read(data, n);
}

} // namespace zuvo
