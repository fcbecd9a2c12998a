#pragma once
#include "platform/Files.h"

namespace zuvo {

class QtFiles : public Files {
  public:
    // `deviceRoot`: the folder standing for the phone's storage root (app data on desktop).
    explicit QtFiles(const QString& deviceRoot, QStringList storageRoots = {});
    // The storage roots of a Linux phone: the user's folders (XDG user directories) for
    // documents, music, pictures, videos and downloads that exist, each once; a folder that
    // is only the home folder (no user folder set up) is left out, the home is no root.
    static QStringList userFolders();
    // The app's own folder below the user's documents folder, for documents the user opens.
    static QString userDocumentFolder();
    // Files straight in the roots are offered (roots that are user folders).
    void setRootFilesOffered(bool on) { m_rootFiles = on; }
    // Documents are kept in `folder` instead of the Android folder below the device root.
    void setDocumentFolder(const QString& folder) { m_documents = folder; }
    bool rootFilesOffered() const override { return m_rootFiles; }
    QString documentFolder() const override;
    std::optional<QByteArray> read(const QString& path) const override;
    bool write(const QString& path, const QByteArray& data) override;
    std::unique_ptr<FileWriter> writeInPieces(const QString& path) override;
    bool exists(const QString& path) const override;
    qint64 size(const QString& path) const override;
    std::optional<QByteArray> readHead(const QString& path, qint64 count) const override;
    QStringList list(const QString& dir, const QStringList& patterns) const override;
    QStringList subfolders(const QString& dir) const override;
    QStringList storageRoots() const override { return m_roots; }
    QString deviceRoot() const override { return m_deviceRoot; }

  private:
    QString m_deviceRoot;
    QStringList m_roots;
    bool m_rootFiles = false;
    QString m_documents;
};

} // namespace zuvo
