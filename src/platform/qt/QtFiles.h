#pragma once
#include "platform/Files.h"

namespace zuvo {

class QtFiles : public Files {
  public:
    // `deviceRoot`: the folder standing for the phone's storage root (app data on desktop).
    explicit QtFiles(const QString& deviceRoot, QStringList storageRoots = {});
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
};

} // namespace zuvo
