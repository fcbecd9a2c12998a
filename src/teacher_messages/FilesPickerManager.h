#pragma once
// The attachment picker of the composers: one attachment per post, a picture or video from the
// gallery (type and size checked) or an MP3 / PDF found by walking the device's storage and
// chosen in a recycling list with a search box. It also remembers the kind of a reopened
// post's server attachment and whether that attachment is to be removed.
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QWidget;

namespace zuvo {

class ComposerHost;
class RecyclingList;

struct FileData {
    qint32 id = 0;
    QString filename;
    QString filepath;
    bool chosen = false;
};

class FilesPickerManager : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 SizeLimit = 52428800; // 50 MiB, inclusive
    enum Kind { Picture = 0, Audio = 1, Video = 2, Document = 3 };
    enum Section { NoSection = 0, AudioSection = 1, FileSection = 2 };

    struct Parts {
        QWidget* FilePicker = nullptr;
        QLabel* FileTitleText = nullptr;
        RecyclingList* AudioScroll = nullptr;
        RecyclingList* FileScroll = nullptr;
        QLineEdit* SearchInput = nullptr;
        std::array<QWidget*, 4> FilePickedArr{};
    };
    FilesPickerManager(ComposerHost& host, const Parts& parts, QObject* parent);
    ~FilesPickerManager() override;
    static FilesPickerManager* instance() { return s_instance.data(); }

    void PickImage();
    void PickVideo();
    void PickAudio();
    void PickFile();
    void ResetEverything();
    void ConfirmSelect();
    void CancelSelect();
    void RefreshContentList();
    void Search();
    void ResetSearch();

    // A reopened post's current attachment: its server path, and its kind by the extension.
    void SetServerAttachment(const QString& path);
    // A tap on the check button of the row showing record `index` of the open area.
    void TapFile(int index);
    // The second entry of the file-browser plug-in's ":"-separated list of drives.
    static QString GetExternal(const QString& drives);

    bool walking() const;

  signals:
    // A new attachment was taken (gallery file accepted or list choice confirmed).
    void attachmentChosen();

  public:
    bool markShown(int kind) const;

    QString SectionArea;
    int TempAudioIndex = -1;
    int PickedAudioIndex = -1;
    int TempFileIndex = -1;
    int PickedFileIndex = -1;
    bool deleteFile = false;
    int serverFileIndex = 999;
    QString TargetPath;
    QString ServerPath;
    QList<FileData> FilesList;
    QList<FileData> AudiosList;
    int OriSection = NoSection;
    int nowSection = NoSection;
    bool GalleryPicked = false;
    QImage ContentImage;
    QStringList potentialDirectories;
    QStringList filters;
    Parts ui;

  private:
    struct Walk {
        QQueue<QPair<QString, bool>> pending; // folder, whether its own files are listed
        int ticket = -1;
    };
    void init();
    void OnImageVideoPicked(const QString& path, int index);
    void ResetFileSelectIcon();
    void MarkServerRemoval();
    void DropListChoice();
    void StartWalk(int section);
    void WalkStep(int section);
    void FinishWalk(int section);
    void showWait(bool on); // the host's wait indicator, over the screen while a walk runs
    void OpenArea(int section);
    void RefreshRows(int section);

    QList<FileData>& listOf(int section) {
        return section == AudioSection ? AudiosList : FilesList;
    }
    int& tempOf(int section) { return section == AudioSection ? TempAudioIndex : TempFileIndex; }
    int& pickedOf(int section) {
        return section == AudioSection ? PickedAudioIndex : PickedFileIndex;
    }
    RecyclingList* scrollOf(int section) const {
        return section == AudioSection ? ui.AudioScroll : ui.FileScroll;
    }
    void setChosen(int section, int index, bool chosen);

    ComposerHost& m_host;
    std::array<Walk, 3> m_walks;
    bool m_tappedSinceOpen = false;
    static QPointer<FilesPickerManager> s_instance;
};

} // namespace zuvo
