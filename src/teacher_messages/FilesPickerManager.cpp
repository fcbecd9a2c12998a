/*
 * Handles the choice of one attachment: a gallery file checked by extension and size, or a row of
 * an mp3 or pdf list filled by a storage walk spread over frames. A gallery file is taken at once
 * in OnImageVideoPicked; a list row is first a temporary index set by TapFile and counts after
 * ConfirmSelect, while CancelSelect returns to the confirmed row. Both ways end in TargetPath, one
 * shown mark and attachmentChosen, and each clears the other's choice. nowSection is the area
 * opened last, OriSection the area of the last confirmed or server list file.
 */
#include "FilesPickerManager.h"
#include "ComposerHost.h"
#include "MessagePostRecords.h"
#include "app/Texts.h"
#include "app/ui/LoadingStatus.h"
#include "platform/Platform.h"
#include "ui/ComposerTemplates.h"
#include "ui/RecyclingList.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zuvo {

QPointer<FilesPickerManager> FilesPickerManager::s_instance;

namespace {
// Work of the storage walk per frame: well inside one 16 ms frame, so the screen keeps moving.
constexpr qint64 kWalkBudgetNs = 6'000'000;

// Pictures and videos alike: at most SizeLimit bytes, the limit itself allowed.
bool withinSizeLimit(ComposerHost& host, const QString& path) {
    if (platform().files->size(path) <= FilesPickerManager::SizeLimit) return true;
    // Tells the user of the refusal here, so a caller just stops on false.
    host.showNotice(tr3(QStringLiteral("Attachment size limit: 50 MB."),
                        QStringLiteral("■最大檔案大小:50MB"),
                        QStringLiteral("■最大档案大小:50MB")));
    return false;
}

bool isIOS() {
    return platform().device && platform().device->kind() == PlatformKind::IOS;
}

// Row state of a recycling list row: which file it shows now.
class FileDynamicObject : public QObject {
  public:
    explicit FileDynamicObject(QWidget* row) : QObject(row) {
        setObjectName(QStringLiteral("FileDynamicObject"));
        const FileRow r = fileRowParts(row);
        nameText = r.Name;
        myButton = r.Button;
        check = r.check;
        CurrentHeight = row->sizeHint().height();
        CurrentWidth = row->sizeHint().width();
    }
    // The class has no Q_OBJECT, so its type alone does not tell it from other QObject children.
    // The object name set in the constructor is what finds it and must be the same in both places.
    static FileDynamicObject* of(QWidget* row) {
        return row->findChild<FileDynamicObject*>(QStringLiteral("FileDynamicObject"),
                                                  Qt::FindDirectChildrenOnly);
    }
    // Binds the row to another record as the list reuses it. DataId has to follow, since the click
    // handler reads it at the moment of the tap to learn which file is meant.
    void UpdateScrollObject(const FileData& item) {
        picked = item.chosen;
        if (check) check->setVisible(item.chosen);
        DataId = item.id;
        DataPath = item.filepath;
        if (nameText) nameText->setText(item.filename);
        if (myButton) myButton->setAccessibleName(item.filename);
    }
    int DataId = -1;
    QString DataPath;
    QLabel* nameText = nullptr;
    QPushButton* myButton = nullptr;
    QWidget* check = nullptr;
    bool picked = false;
    int CurrentHeight = 0;
    int CurrentWidth = 0;
};
} // namespace

FilesPickerManager::FilesPickerManager(ComposerHost& host, const Parts& parts, QObject* parent)
    : QObject(parent), ui(parts), m_host(host) {
    setObjectName(QStringLiteral("FilesPickerManager"));
    s_instance = this;
    init();
    for (int section : {int(AudioSection), int(FileSection)}) {
        RecyclingList* list = scrollOf(section);
        const QPixmap icon = section == AudioSection ? audioSprite() : fileSprite();
        list->setUp(
            [this, section, icon](QWidget* parentWidget) {
                const FileRow r = makeFileRow(parentWidget, icon);
                new FileDynamicObject(r.row);
                connect(r.Button, &QPushButton::clicked, this, [this, section, row = r.row] {
                    // TapFile works on nowSection, so a tap from the other area's list would pick
                    // a wrong file there.
                    if (nowSection != section) return;
                    if (auto* d = FileDynamicObject::of(row)) TapFile(d->DataId);
                });
                return r.row;
            },
            [this, section](QWidget* row, int index) {
                // An index outside the list leaves the row with what it last showed.
                if (auto* d = FileDynamicObject::of(row))
                    if (index >= 0 && index < listOf(section).size())
                        d->UpdateScrollObject(listOf(section)[index]);
            },
            5);
    }
    if (ui.FilePicker) ui.FilePicker->hide();
    // textEdited fires for typing only, so the clear() in ResetSearch does not start a search.
    if (ui.SearchInput) connect(ui.SearchInput, &QLineEdit::textEdited, this, [this] { Search(); });
}

FilesPickerManager::~FilesPickerManager() {
    // A newer picker may already have taken the slot; the older one must not empty it.
    if (s_instance == this) s_instance = nullptr;
}

void FilesPickerManager::init() {
    // Phones list their storage roots; iOS offers no files outside the gallery. On a desktop
    // the adapter names one folder of the user's, never the whole file system.
    potentialDirectories.clear();
    if (!isIOS() && platform().files) potentialDirectories = platform().files->storageRoots();
}

QString FilesPickerManager::GetExternal(const QString& drives) {
    const QStringList list = drives.split(QLatin1Char(':'));
    // "a:b:c" gives "b"; "a" without a colon gives an empty string.
    return list.size() < 2 ? QString() : list.at(1);
}

// isHidden looks at the mark's own state, so a mark still counts as shown while the screen around
// it is not visible. `kind` must be 0 to 3; it is not checked.
bool FilesPickerManager::markShown(int kind) const {
    QWidget* m = ui.FilePickedArr[std::size_t(kind)];
    return m && !m->isHidden();
}

void FilesPickerManager::ResetFileSelectIcon() {
    for (QWidget* m : ui.FilePickedArr)
        if (m) m->hide();
}

// Ignores an index outside the list, so callers can pass -1 for "no row" without a check of their
// own.
void FilesPickerManager::setChosen(int section, int index, bool chosen) {
    QList<FileData>& list = listOf(section);
    if (index >= 0 && index < list.size()) list[index].chosen = chosen;
}

void FilesPickerManager::RefreshRows(int section) {
    if (RecyclingList* l = scrollOf(section)) l->refresh();
}

void FilesPickerManager::DropListChoice() {
    for (int section : {int(AudioSection), int(FileSection)}) {
        setChosen(section, pickedOf(section), false);
        setChosen(section, tempOf(section), false);
        pickedOf(section) = -1;
        tempOf(section) = -1;
        RefreshRows(section);
    }
}

// The walked lists are kept, so the next opening can show them without another walk; a walk under
// way goes on.
void FilesPickerManager::ResetEverything() {
    ContentImage = QImage();
    GalleryPicked = false;
    ResetFileSelectIcon();
    TargetPath.clear();
    deleteFile = false;
    OriSection = NoSection;
    nowSection = NoSection;
    ServerPath.clear();
    // 999 lies outside Kind (0 to 3), so no comparison with a kind matches it.
    serverFileIndex = 999;
    DropListChoice();
}

// Sets state but clears none, so what an earlier post left has to be reset before. An extension
// not listed below leaves just ServerPath, with no mark.
void FilesPickerManager::SetServerAttachment(const QString& path) {
    ServerPath = path;
    if (path.isEmpty()) return;
    const QString ext = extensionOf(path).toLower();
    auto show = [this](int kind) {
        if (QWidget* m = ui.FilePickedArr[std::size_t(kind)]) m->show();
    };
    if (ext == u".jpg" || ext == u".png") {
        GalleryPicked = true;
        serverFileIndex = Picture;
        show(Picture);
    } else if (ext == u".mp3") {
        serverFileIndex = Audio;
        // The server's file counts as this area's confirmed choice though no row stands for it, so
        // no picked index is set.
        nowSection = OriSection = AudioSection;
        show(Audio);
    } else if (ext == u".mp4" || ext == u".mov") {
        GalleryPicked = true;
        serverFileIndex = Video;
        show(Video);
    } else if (ext == u".pdf") {
        serverFileIndex = Document;
        nowSection = OriSection = FileSection;
        show(Document);
    }
}

// ServerPath is kept; deleteFile is what says that the server's file is to go. With
// serverFileIndex at 999, a second empty pick does not come here again.
void FilesPickerManager::MarkServerRemoval() {
    ResetFileSelectIcon();
    TargetPath.clear();
    serverFileIndex = 999;
    deleteFile = true;
}

void FilesPickerManager::PickImage() {
    platform().gallery->pickTitled(GalleryKind::Image, QStringLiteral("選擇相片"), this,
                                   [this](const QString& path) {
                                       // No file came back. If the server's picture still stands,
                                       // this counts as taking it away; a local choice is left as
                                       // it is.
                                       if (path.isEmpty()) {
                                           if (serverFileIndex == Picture) MarkServerRemoval();
                                           return;
                                       }
                                       const QString ext = extensionOf(path).toLower();
                                       if (ext != u".jpg" && ext != u".png") {
                                           m_host.showWarning(QStringLiteral("image"));
                                           return;
                                       }
                                       if (QWidget* m = ui.FilePickedArr[Picture]) m->hide();
                                       if (!withinSizeLimit(m_host, path)) return;
                                       // Loaded before OnImageVideoPicked, so that ContentImage
                                       // already belongs to TargetPath when attachmentChosen goes
                                       // out.
                                       if (isIOS())
                                           ContentImage = platform().gallery->loadImage(path, 1024);
                                       OnImageVideoPicked(path, Picture);
                                   });
}

void FilesPickerManager::PickVideo() {
    platform().gallery->pickTitled(GalleryKind::Video, QStringLiteral("選擇影片"), this,
                                   [this](const QString& path) {
                                       if (path.isEmpty()) {
                                           if (serverFileIndex == Video) MarkServerRemoval();
                                           return;
                                       }
                                       if (path.toLower() == u"/asset.mp4") {
                                           m_host.showWarning(QStringLiteral("broken"));
                                           return;
                                       }
                                       const QString ext = extensionOf(path).toLower();
                                       if (ext != u".mp4" && ext != u".mov") {
                                           m_host.showWarning(QStringLiteral("video"));
                                           return;
                                       }
                                       if (QWidget* m = ui.FilePickedArr[Video]) m->hide();
                                       if (!withinSizeLimit(m_host, path)) return;
                                       // Drops the picture of an earlier pick, which would
                                       // otherwise stand beside the video's path.
                                       ContentImage = QImage();
                                       OnImageVideoPicked(path, Video);
                                   });
}

// Takes an accepted gallery file as the attachment. The old marks are cleared before the new one
// is shown, so just one stands, and the signal comes last, when the state is complete.
void FilesPickerManager::OnImageVideoPicked(const QString& path, int index) {
    GalleryPicked = true;
    serverFileIndex = 999;
    deleteFile = false;
    ResetFileSelectIcon();
    TargetPath = path;
    if (QWidget* m = ui.FilePickedArr[std::size_t(index)]) m->show();
    DropListChoice();
    emit attachmentChosen();
}

void FilesPickerManager::PickAudio() {
    OpenArea(AudioSection);
}

void FilesPickerManager::PickFile() {
    OpenArea(FileSection);
}

void FilesPickerManager::OpenArea(int section) {
    const bool audio = section == AudioSection;
    nowSection = section;
    // Lets ConfirmSelect tell a new choice from an untouched area, where temp may still hold the
    // confirmed row.
    m_tappedSinceOpen = false;
    ui.FilePicker->show();
    ui.FilePicker->raise();
    ui.FileTitleText->setText(audio ? QStringLiteral("選擇音檔") : QStringLiteral("選擇檔案"));
    SectionArea = audio ? QStringLiteral("Audio") : QStringLiteral("File");
    ui.AudioScroll->setVisible(audio);
    ui.FileScroll->setVisible(!audio);
    filters = {audio ? QStringLiteral("*.mp3") : QStringLiteral("*.pdf")};
    // A filled list is reused, while an empty one is walked for again at the next opening. A walk
    // still running is left alone, as a second one would list the same files twice.
    if (listOf(section).isEmpty() && m_walks[std::size_t(section)].ticket < 0)
        StartWalk(section);
    else
        RefreshRows(section);
}

bool FilesPickerManager::walking() const {
    return m_walks[AudioSection].ticket >= 0 || m_walks[FileSection].ticket >= 0;
}

// Appends to the section's list without emptying it, so the list must be empty before;
// RefreshContentList clears it first.
void FilesPickerManager::StartWalk(int section) {
    Walk& w = m_walks[std::size_t(section)];
    w.pending.clear();
    for (const QString& root : potentialDirectories) {
        if (!platform().files->exists(root)) {
            logWarning(QStringLiteral("Storage folder does not exist: ") + root);
            continue;
        }
        // Files lying directly in Android's storage root are not offered, only those in its
        // folders; a user folder's own files are.
        w.pending.enqueue({root, platform().files->rootFilesOffered()});
    }
    showWait(true);
    // Each frame does a bounded share of the folders; the list shows when the walk is done.
    w.ticket = platform().frames->subscribe(this, [this, section](double) { WalkStep(section); });
}

// Walks breadth first: a folder is taken from the front of the queue, its files are recorded and
// its subfolders go to the back. The time is checked after each folder, so a step with work left
// handles at least one, and a single large folder can run past the 6 ms.
void FilesPickerManager::WalkStep(int section) {
    Walk& w = m_walks[std::size_t(section)];
    // Taken from the section and not from `filters`, which follows the area opened last, while
    // this walk may belong to the other one.
    const QStringList pattern = {section == AudioSection ? QStringLiteral("*.mp3")
                                                         : QStringLiteral("*.pdf")};
    QList<FileData>& list = listOf(section);
    QElapsedTimer budget;
    budget.start();
    Files& files = *platform().files;
    do {
        // With no usable root the queue is empty on the first frame; the walk then still ends in
        // FinishWalk, which takes the wait indicator away.
        if (w.pending.isEmpty()) break;
        const auto [dir, listFiles] = w.pending.dequeue();
        if (listFiles) {
            for (const QString& path : files.list(dir, pattern)) {
                if (path.isEmpty()) continue;
                FileData f;
                // The id is the record's position: the first file gets 0, the next 1. TapFile uses
                // it as an index, so the list must not be sorted or thinned afterwards.
                f.id = qint32(list.size());
                f.filename = fileNameOf(path);
                f.filepath = path;
                list.append(f);
            }
        }
        for (const QString& sub : files.subfolders(dir))
            w.pending.enqueue({sub, true});
    } while (budget.nsecsElapsed() < kWalkBudgetNs);
    if (w.pending.isEmpty()) FinishWalk(section);
}

void FilesPickerManager::FinishWalk(int section) {
    Walk& w = m_walks[std::size_t(section)];
    platform().frames->unsubscribe(w.ticket);
    // Cleared before walking() is asked, or this walk would count as still running and the
    // indicator would stay. The other area's walk may still need it.
    w.ticket = -1;
    if (!walking()) showWait(false);
    scrollOf(section)->setCount(int(listOf(section).size()));
    logInfo(QStringLiteral("Storage walk found %1 %2 files")
                .arg(listOf(section).size())
                .arg(section == AudioSection ? QStringLiteral("mp3") : QStringLiteral("pdf")));
}

void FilesPickerManager::showWait(bool on) {
    LoadingStatus* wait = m_host.loading();
    if (!wait || !wait->view()) return;
    wait->view()->setVisible(on);
    if (on) wait->view()->raise();
}

void FilesPickerManager::TapFile(int index) {
    const int section = nowSection;
    QList<FileData>& list = listOf(section);
    if (section == NoSection || index < 0 || index >= list.size()) return;
    int& temp = tempOf(section);
    // A second tap unticks the row. temp becomes -1 while the picked index stays, which
    // ConfirmSelect reads as giving up the confirmed file and CancelSelect can undo.
    if (list[index].chosen) {
        list[index].chosen = false;
        temp = -1;
    } else {
        setChosen(section, temp, false);
        // The confirmed choice steps back while a new one stands.
        if (OriSection != NoSection) setChosen(OriSection, pickedOf(OriSection), false);
        // With row 3 confirmed, a tap on row 5 has now cleared the tick of 3 and sets temp to 5;
        // the picked index stays 3 until ConfirmSelect.
        list[index].chosen = true;
        temp = index;
        m_tappedSinceOpen = true;
    }
    RefreshRows(section);
}

void FilesPickerManager::ConfirmSelect() {
    const int section = nowSection;
    if (section == NoSection) return;
    const int other = section == AudioSection ? FileSection : AudioSection;
    int& temp = tempOf(section);
    // A new choice needs both a tap since the area opened and a ticked row, because temp alone may
    // be left from the last confirmation.
    if (m_tappedSinceOpen && temp >= 0) {
        ContentImage = QImage();
        GalleryPicked = false;
        serverFileIndex = 999;
        deleteFile = false;
        if (OriSection != NoSection) {
            setChosen(OriSection, pickedOf(OriSection), false);
            pickedOf(OriSection) = -1;
        }
        ResetFileSelectIcon();
        TargetPath = listOf(section)[temp].filepath;
        pickedOf(section) = temp;
        // Ticked again because the same row may have been cleared just above: if row 3 was
        // confirmed, unticked and ticked once more, picked and temp were both 3.
        setChosen(section, temp, true);
        setChosen(other, tempOf(other), false);
        setChosen(other, pickedOf(other), false);
        tempOf(other) = pickedOf(other) = -1;
        if (QWidget* m = ui.FilePickedArr[section == AudioSection ? Audio : Document]) m->show();
        OriSection = section;
        emit attachmentChosen();
    } else {
        // No new choice was made. If the server's file is of this area's kind, confirming like
        // this marks it for removal, as an empty gallery pick does.
        if (serverFileIndex == (section == AudioSection ? Audio : Document)) MarkServerRemoval();
        // The confirmed row was unticked and nothing took its place, so the file is dropped.
        // OriSection can still name this area after a gallery pick, since DropListChoice leaves it
        // alone; the GalleryPicked test keeps that pick's path and mark from being cleared here.
        if (OriSection == section && !GalleryPicked && temp < 0) {
            if (!ServerPath.isEmpty()) deleteFile = true;
            setChosen(section, pickedOf(section), false);
            pickedOf(section) = -1;
            TargetPath.clear();
            ResetFileSelectIcon();
        }
        // TapFile cleared the other area's tick when a row was tried here; that choice still
        // stands, so its tick is put back.
        if (OriSection == other) setChosen(other, pickedOf(other), true);
    }
    RefreshRows(AudioSection);
    RefreshRows(FileSection);
    ResetSearch();
    ui.FilePicker->hide();
}

void FilesPickerManager::CancelSelect() {
    const int section = nowSection;
    if (section == NoSection) return;
    int& temp = tempOf(section);
    setChosen(section, temp, false);
    temp = -1;
    const bool confirmed = OriSection != NoSection && pickedOf(OriSection) >= 0;
    if (!confirmed) {
        pickedOf(section) = -1;
    } else {
        setChosen(OriSection, pickedOf(OriSection), true);
        // With row 3 confirmed and row 5 tried, 5 is unticked, 3 is ticked and temp is 3 again. A
        // later ConfirmSelect without a tap then finds temp at 0 or above and keeps the file.
        tempOf(OriSection) = pickedOf(OriSection);
    }
    RefreshRows(AudioSection);
    RefreshRows(FileSection);
    ResetSearch();
    ui.FilePicker->hide();
}

void FilesPickerManager::RefreshContentList() {
    const int section = nowSection;
    // A second walk beside a running one would fill the same list, so the request is ignored until
    // that walk ends.
    if (section == NoSection || m_walks[std::size_t(section)].ticket >= 0) return;
    showWait(true);
    if (OriSection == section && pickedOf(section) >= 0) {
        // The new walk numbers the files afresh, so the old index could name another file; the
        // confirmed choice is given up together with its path and mark.
        pickedOf(section) = tempOf(section) = -1;
        TargetPath.clear();
        if (QWidget* m = ui.FilePickedArr[section == AudioSection ? Audio : Document]) m->hide();
    } else if (serverFileIndex == (section == AudioSection ? Audio : Document)) {
        tempOf(section) = -1;
    }
    RecyclingList* list = scrollOf(section);
    list->stopMovement();
    // Give the list a moment to settle before it is emptied and walked again.
    platform().scheduler->after(1.0, this, [this, section, list] {
        list->reset();
        listOf(section).clear();
        StartWalk(section);
    });
}

void FilesPickerManager::Search() {
    const int section = nowSection;
    if (section == NoSection) return;
    const QString text = ui.SearchInput->text().toLower();
    if (text.isEmpty()) return;
    RecyclingList* list = scrollOf(section);
    // A short list is all on screen: moving it would only jump.
    if (list->count() < 10) return;
    const QList<FileData>& files = listOf(section);
    // The first name holding the text wins, with case ignored: "TE" goes to "Notes.pdf" if no
    // earlier name matches. The list is moved and not filtered, so the rows keep their indices.
    for (int i = 0; i < files.size(); ++i) {
        if (files[i].filename.toLower().contains(text)) {
            list->moveTo(i, 2.0);
            return;
        }
    }
}

void FilesPickerManager::ResetSearch() {
    if (ui.SearchInput) ui.SearchInput->clear();
}

} // namespace zuvo
