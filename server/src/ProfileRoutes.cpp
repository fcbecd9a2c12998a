// Profile photos sent from the personal-info screen: "/api/appLogin/setPhoto" takes the
// picked file as a list of byte values; the photo query of the login routes then names it,
// and "/photos/..." serves it. Uploaded photos stay in memory while the server runs.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <memory>

namespace {

constexpr qsizetype kMaxPhotoBytes = 8 * 1024 * 1024;

// One instance serves both handlers. The counter runs over the accounts of both sites together, so
// equal account names on the two sites still get different file names.
struct PhotoStore {
    QMap<QString, QByteArray> files; // file name -> bytes
    int next = 0;
};

bool looksLike(const QByteArray& data, const QString& type) {
    if (type == u".jpg") return data.startsWith("\xFF\xD8\xFF");
    if (type == u".png") return data.startsWith("\x89PNG\r\n\x1A\n");
    return false;
}

Response setPhoto(PhotoStore& store, ServerState& state, const Request& r) {
    QString error;
    const auto parsed = readJson(r, &error);
    if (!parsed) return reply::error(400, error);
    const Json& body = *parsed;
    // A missing key, or a body that is not an object, yields a null value, which the type checks
    // below turn into a 400 instead of an exception.
    auto field = [&body](const char* key) {
        return body.is_object() && body.contains(key) ? body.at(key) : Json();
    };
    const Json userId = field("userId"), empStatus = field("empStatus"),
               fileType = field("fileType"), list = field("fileUpload");
    if (!userId.is_string() || !empStatus.is_number_integer() || !fileType.is_string() ||
        !list.is_array())
        return reply::error(
            400, QStringLiteral("photoDTO needs userId, empStatus, fileType, fileUpload"));
    const QString account = jsonText(userId);
    const qint64 kind = empStatus.get<qint64>();
    const QString type = jsonText(fileType);
    const Account* a = state.findAccount(r.site, account);
    if (!a) return reply::error(404, QStringLiteral("unknown account"));
    if (kind != a->photoKind())
        return reply::error(400, QStringLiteral("empStatus %1 does not fit the account").arg(kind));
    if (type != u".jpg" && type != u".png")
        return reply::error(400, QStringLiteral("fileType must be .jpg or .png"));
    // Bounds the size before the reserve and the copy loop; an empty list is refused as well.
    if (list.empty() || qsizetype(list.size()) > kMaxPhotoBytes)
        return reply::error(400,
                            QStringLiteral("photo must hold 1 to %1 bytes").arg(kMaxPhotoBytes));
    QByteArray data;
    data.reserve(qsizetype(list.size()));
    for (const Json& b : list) {
        if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
            return reply::error(400, QStringLiteral("fileUpload holds a value that is not a byte"));
        data.append(char(b.get<int>()));
    }
    if (!looksLike(data, type))
        return reply::error(400, QStringLiteral("the bytes are not a %1 picture").arg(type));
    // A new name for every upload, so a client never shows a cached old photo.
    const QString name = QStringLiteral("%1-%2%3").arg(account).arg(++store.next).arg(type);
    // The first upload, if account s7 sends a .png, is kept as s7-1.png and announced as
    // /photos/s7-1.png. Storing the bytes first means the path already resolves when state learns
    // it.
    store.files.insert(name, data);
    state.setPhoto(r.site, account, int(kind), QStringLiteral("/photos/") + name);
    Response ok = reply::json(Json("success"));
    ok.note = QStringLiteral("photo of %1: %2 bytes").arg(account).arg(data.size());
    return ok;
}

} // namespace

// Both handlers hold the shared pointer, which keeps the photos alive after this function returns;
// state is captured by reference and must outlive the router.
void registerProfileRoutes(Router& api, ServerState& state) {
    auto store = std::make_shared<PhotoStore>();
    api.post("/api/appLogin/setPhoto",
             [store, &state](const Request& r) { return setPhoto(*store, state, r); });
    api.get("/photos/{file}", [store](const Request& r) {
        const QString name = r.param("file");
        if (!store->files.contains(name)) return reply::error(404, QStringLiteral("no such photo"));
        // The suffix is enough to pick the content type because setPhoto admits only .jpg and
        // .png.
        return reply::text(store->files.value(name),
                           name.endsWith(u".png") ? "image/png" : "image/jpeg");
    });
}
