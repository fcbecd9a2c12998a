/*
 * Implements file access on top of Qt: whole and partial reads, writes that replace a file in one
 * step, and directory listings. Both write paths create missing folders and go through QSaveFile,
 * so the target keeps its old content until commit() succeeds. Failures are reported through
 * return values.
 */
#include "QtFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace zuvo {

QtFiles::QtFiles(const QString& deviceRoot, QStringList storageRoots)
    : m_deviceRoot(deviceRoot), m_roots(std::move(storageRoots)) {
    // Guarantees at least one storage root.
    if (m_roots.isEmpty()) m_roots << m_deviceRoot;
}

// An empty file gives an empty array; nullopt means it could not be opened.
std::optional<QByteArray> QtFiles::read(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// Returns fewer bytes than asked for when the file is shorter.
std::optional<QByteArray> QtFiles::readHead(const QString& path, qint64 count) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.read(count);
}

bool QtFiles::write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(data);
    // Also returns false if the write before it failed, in which case the old file stays.
    return f.commit();
}

namespace {
// Destroying the writer without commit() discards the pieces written so far.
class SaveFileWriter : public FileWriter {
  public:
    explicit SaveFileWriter(const QString& path) : m_file(path) {}
    bool open() { return m_file.open(QIODevice::WriteOnly); }
    // A partial write counts as failure.
    bool write(const QByteArray& piece) override { return m_file.write(piece) == piece.size(); }
    bool commit() override { return m_file.commit(); }

  private:
    QSaveFile m_file;
};
} // namespace

std::unique_ptr<FileWriter> QtFiles::writeInPieces(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto w = std::make_unique<SaveFileWriter>(path);
    // A folder that could not be created shows up here, as a null writer.
    if (!w->open()) return nullptr;
    return w;
}

QStringList QtFiles::userFolders() {
    QStringList out;
    const QString home = QDir::cleanPath(QDir::homePath());
    for (const auto kind : {QStandardPaths::DocumentsLocation, QStandardPaths::MusicLocation,
                            QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation,
                            QStandardPaths::DownloadLocation}) {
        const QString dir = QDir::cleanPath(QStandardPaths::writableLocation(kind));
        // A location can fall back to the home folder itself, which is skipped, as are duplicates
        // and folders that do not exist. Both sides were cleaned first so that the texts compare
        // equal.
        if (dir.isEmpty() || dir == home || out.contains(dir) || !QFileInfo(dir).isDir()) continue;
        out << dir;
    }
    return out;
}

QString QtFiles::userDocumentFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // cleanPath() strips a trailing slash, so it is added afterwards.
    return QDir::cleanPath(docs + QStringLiteral("/Zuvo")) + QLatin1Char('/');
}

QString QtFiles::documentFolder() const {
    return m_documents.isEmpty() ? Files::documentFolder() : m_documents;
}

bool QtFiles::exists(const QString& path) const {
    return QFileInfo::exists(path);
}

qint64 QtFiles::size(const QString& path) const {
    QFileInfo fi(path);
    // -1 tells a missing file from an empty one, which gives 0.
    return fi.exists() ? fi.size() : -1;
}

QStringList QtFiles::list(const QString& dir, const QStringList& patterns) const {
    QStringList out;
    const QDir d(dir);
    // Sorted by name and not recursive; a missing folder gives an empty list.
    for (const QString& n : d.entryList(patterns, QDir::Files, QDir::Name))
        out << d.filePath(n);
    return out;
}

QStringList QtFiles::subfolders(const QString& dir) const {
    QStringList out;
    const QDir d(dir);
    for (const QString& n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out << d.filePath(n);
    return out;
}

} // namespace zuvo
