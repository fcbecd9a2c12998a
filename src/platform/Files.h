#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zuvo {

// A file written piece by piece: it appears under its name only when commit() succeeds, so a
// download that breaks off leaves nothing behind. Written files are never made executable.
class FileWriter {
  public:
    virtual ~FileWriter() = default;
    virtual bool write(const QByteArray& piece) = 0;
    virtual bool commit() = 0;
};

class Files {
  public:
    virtual ~Files() = default;
    virtual std::optional<QByteArray> read(const QString& path) const = 0;
    virtual bool write(const QString& path, const QByteArray& data) = 0; // creates folders
    // Creates the folders; null when the file cannot be created.
    virtual std::unique_ptr<FileWriter> writeInPieces(const QString& path) = 0;
    virtual bool exists(const QString& path) const = 0;
    virtual qint64 size(const QString& path) const = 0; // -1 when missing
    // The first `count` bytes of a file (fewer when it is shorter); nothing when unreadable.
    virtual std::optional<QByteArray> readHead(const QString& path, qint64 count) const {
        auto all = read(path);
        if (all) all->truncate(count);
        return all;
    }
    virtual QStringList list(const QString& dir, const QStringList& patterns) const = 0;
    virtual QStringList subfolders(const QString& dir) const = 0;
    // Roots of the device's storage (Android: from the file-browser plug-in; a Linux phone:
    // the user's folders for documents, music, pictures, videos and downloads).
    virtual QStringList storageRoots() const = 0;
    // Whether files lying directly in a storage root are offered. Android's root is the whole
    // storage, whose top holds no files of the user's; a user folder holds them itself.
    virtual bool rootFilesOffered() const { return false; }
    // The folder that stands for the phone's storage root, e.g. where
    // "storage/emulated/0/ZuvoApp/" lives; on desktop this is under the app's data location.
    virtual QString deviceRoot() const = 0;
    // The folder where documents the user opens are kept (ends with "/"): Android's app
    // folder below the device root; elsewhere the adapter may name the user's own.
    virtual QString documentFolder() const {
        return deviceRoot() + QStringLiteral("/storage/emulated/0/ZuvoApp/");
    }
};

} // namespace zuvo
