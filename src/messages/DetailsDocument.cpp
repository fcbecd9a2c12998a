#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include "platform/Platform.h"
#include "ui/MessageTemplates.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace zuvo {

using namespace detail_lines;

QPushButton* DetailsManager::InitDetailPDF(QWidget* Container, const QString& path,
                                           const QString& name, const QString& date) {
    QPushButton* button = msgui::makeDocumentLine(Container, name);
    addLine(Container, button, Qt::AlignLeft);
    connect(button, &QPushButton::clicked, this,
            [this, path, name, date] { OpenDocument(path, name, date); });
    return button;
}

QString DetailsManager::DocumentFolder() {
    // Android keeps them in its app folder; a Linux phone in the app's folder of the user's
    // documents (the platform's files adapter knows which).
    const QString folder = platform().files ? platform().files->documentFolder()
                                            : QStringLiteral("/storage/emulated/0/ZuvoApp/");
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

namespace {
// Characters a name may not carry: controls (C0, DEL and C1), format marks (bidirectional ones
// reorder how a name displays: "\u202Efdp.exe" shows as "exe.pdf"; zero-width ones hide
// characters), line and paragraph separators, and halves of a character.
bool refusedInName(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// File systems take names of at most 255 bytes.
constexpr qsizetype kMaxNameBytes = 255;

void chopCharacter(QString& s) {
    s.chop(s.size() >= 2 && s.back().isLowSurrogate() && s[s.size() - 2].isHighSurrogate() ? 2 : 1);
}

// `base` + `tail` cut to the byte limit: the base name gives way first; a tail (date and
// extension) longer than half the limit is cut too.
QString fitName(QString base, QString tail) {
    const auto bytes = [](const QString& t) { return t.toUtf8().size(); };
    if (tail.size() > kMaxNameBytes) tail.truncate(kMaxNameBytes);
    while (bytes(tail) > kMaxNameBytes / 2)
        chopCharacter(tail);
    if (base.size() > kMaxNameBytes) base.truncate(kMaxNameBytes);
    while (!base.isEmpty() && bytes(base) + bytes(tail) > kMaxNameBytes)
        chopCharacter(base);
    return base + tail;
}

// File systems drop or refuse trailing dots and spaces ("report.pdf. " is "report.pdf" there).
QString dropTrailingDotsAndSpaces(QString s) {
    while (!s.isEmpty() && (s.back() == QLatin1Char('.') || s.back().isSpace()))
        s.chop(1);
    return s;
}

// A plain file name: no folder parts, no characters a phone's file system refuses.
QString plainFileName(QString s) {
    const qsizetype cut =
        std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0) s = s.mid(cut + 1);
    QString out;
    for (const char32_t c : s.toUcs4()) {
        if (refusedInName(c) || (c < 0x80 && QStringView(u"<>:\"|?*").contains(QChar(c)))) continue;
        out += QString::fromUcs4(&c, 1);
    }
    return dropTrailingDotsAndSpaces(out.trimmed());
}
// What the device may open from the document folder: pictures, sounds, videos, PDF and office
// documents. Anything else (a ".desktop" entry, a script, a program, office files with macros)
// could run when the system opener is handed it, so it is never saved or opened.
bool opensAsDocument(const QString& fileName) {
    static const QStringList kinds = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"),  QStringLiteral("mp3"),  QStringLiteral("m4a"),
        QStringLiteral("wav"),  QStringLiteral("mp4"),  QStringLiteral("mov"),
        QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"),
        QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("odt"),  QStringLiteral("ods"),
        QStringLiteral("odp")};
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && kinds.contains(fileName.mid(dot + 1).toLower());
}
} // namespace

QString DetailsManager::StoredDocumentName(const QString& uploadName, const QString& postDate,
                                           const QString& filePath) {
    QString date = postDate;
    for (const char* c : {"-", "T", ":", "."})
        date.remove(QLatin1String(c));
    date = plainFileName(date);
    // A date too short to shorten by five characters leaves no date part.
    date = date.size() > 5 ? date.left(date.size() - 5) : QString();

    const QString name = plainFileName(uploadName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dropTrailingDotsAndSpaces(dot < 0 ? name : name.left(dot));
    QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    if (ext.isEmpty()) {
        // No extension in the upload name: keep the one of the file on the server.
        const qsizetype pdot = filePath.lastIndexOf(QLatin1Char('.'));
        if (pdot >= 0) ext = plainFileName(filePath.mid(pdot + 1));
    }
    if (base.isEmpty() && date.isEmpty()) base = QStringLiteral("document");
    QString stored = fitName(base, (date.isEmpty() ? QString() : QLatin1Char('_') + date) +
                                       (ext.isEmpty() ? QString() : QLatin1Char('.') + ext));
    stored = dropTrailingDotsAndSpaces(stored);
    if (stored.isEmpty()) stored = QStringLiteral("document");
    return stored;
}

void DetailsManager::OpenDocument(const QString& path, const QString& name, const QString& date) {
    showLoading(true);
    if (platform().device && platform().device->kind() == PlatformKind::IOS) {
        if (const QString url = serverUrl(path, QStringLiteral("document link")); !url.isNull())
            platform().device->openUrl(escapeUrl(url));
        showLoading(false);
        return;
    }
    const QString folder = DocumentFolder();
    const QString file = folder + StoredDocumentName(name, date, path);
    if (QFileInfo(file).absolutePath() != QFileInfo(folder + QStringLiteral("x")).absolutePath()) {
        logError(QStringLiteral("Document name refused: ") + name);
        showLoading(false);
        return;
    }
    if (!opensAsDocument(file)) {
        logWarning(QStringLiteral("Document refused: not a document or media type: ") +
                   QFileInfo(file).fileName());
        ShowDownloadNotice(false);
        return;
    }
    if (platform().files->exists(file)) {
        platform().device->openUrl(QUrl::fromLocalFile(file).toString());
        showLoading(false);
        return;
    }
    const QString url = serverUrl(path, QStringLiteral("document"));
    if (url.isNull()) {
        ShowDownloadNotice(false);
        return;
    }
    downloadToFile(url, file, this, [this](const Reply& r) {
        if (r.failed) logWarning(QStringLiteral("Document download failed: ") + r.error);
        ShowDownloadNotice(!r.failed);
    });
}

void DetailsManager::ShowDownloadNotice(bool saved) {
    if (DownloadPopOutText) {
        // The notice says what happened: a failed download is never reported as saved.
        const Tri text =
            saved ? Tri{QStringLiteral("The document is saved in the ZuvoApp folder.\\nTap it "
                                       "again to open it."),
                        QStringLiteral("文件已儲存在 ZuvoApp 資料夾。\\n再點一次即可開啟。"),
                        QStringLiteral("文件已保存在 ZuvoApp 文件夹。\\n再点一次即可打开。")}
                  : Tri{QStringLiteral("The document could not be downloaded. Please try again."),
                        QStringLiteral("文件下載失敗，請再試一次。"),
                        QStringLiteral("文件下载失败，请再试一次。")};
        if (auto* loc = SetLanguage::of(DownloadPopOutText))
            loc->setTexts(text.English, text.TWChinese, text.CNChinese);
        DownloadPopOutText->setProperty("saved", saved);
    }
    if (DownloadPopOut) {
        DownloadPopOut->setGeometry(m_screen ? m_screen->rect() : DownloadPopOut->geometry());
        DownloadPopOut->show();
        DownloadPopOut->raise();
    }
    showLoading(false);
}

QByteArray DetailsManager::GetBytes(const QString& path) {
    const auto data = platform().files ? platform().files->read(path) : std::nullopt;
    if (!data) logWarning(QStringLiteral("Could not read ") + path);
    return data.value_or(QByteArray());
}

} // namespace zuvo
