/*
 * Small helpers that derive names, labels and types from file paths, leading bytes and server
 * dates.
 */
#include "MessagePostRecords.h"
#include "app/Texts.h"

namespace zuvo {

bool hasPngSignature(const QByteArray& head) {
    static const QByteArray signature("\x89PNG\r\n\x1A\n", 8);
    return head.size() > signature.size() && head.startsWith(signature);
}

PartLabel partLabel(const QString& fieldName, const QByteArray& head) {
    if (hasPngSignature(head))
        return {fieldName + QStringLiteral(".png"), QStringLiteral("image/png")};
    return {fieldName + QStringLiteral(".dat"), QStringLiteral("application/octet-stream")};
}

QString dateLabelText(const QString& serverDate) {
    return datePart(serverDate).replace(QLatin1Char('-'), QLatin1Char('/'));
}

// Accepts both separators. Without any, both searches give -1 and mid(0) returns the whole path.
QString fileNameOf(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString extensionOf(const QString& path) {
    // The folders are cut off first, so "/a.b/c" has no extension, while "x.tar.gz" gives ".gz".
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace zuvo
