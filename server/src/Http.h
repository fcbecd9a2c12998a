#pragma once
// Requests, replies and body parsing shared by every route file.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// ordered_json keeps keys in the order we write them; the client reads some replies by position.
using Json = nlohmann::ordered_json;

// Which listener a request came in on. The two API sites share routes but not accounts.
enum class Site { Official, Test, Portal };
const char* siteName(Site site);

struct Request {
    Site site = Site::Official;
    QByteArray method;  // as sent: "GET", "POST", ...
    QByteArray rawPath; // still percent-encoded, without the query
    QByteArray rawQuery;
    QStringList segments; // decoded path segments: "/api/x/" -> {"api", "x", ""}
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    // Filled by the router: "{name}" placeholders, and what a trailing "*" matched.
    QMap<QString, QString> params;
    QStringList rest;

    QByteArray header(const QByteArray& lowerCaseName) const;
    QString param(const QString& name) const { return params.value(name); }
    // A decimal integer without sign, spaces or fraction; nothing otherwise.
    std::optional<qint64> intParam(const QString& name) const;
};

struct Response {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Why a request was refused. Logged with the request line, never sent to the client.
    QString note;
};

namespace reply {
Response json(const Json& value, int status = 200);
Response text(const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8",
              int status = 200);
Response html(const QByteArray& body);
// A file from disk with a content type from its extension; 404 when it is not there.
Response file(const QString& path);
// 4xx/5xx with a short generic body; `note` goes to the log.
Response error(int status, const QString& note = {});
} // namespace reply

const char* statusText(int status);

// Form bodies (url-encoded or multipart) as an ordered list of fields.
struct FormField {
    QString name;
    QString value;    // text fields; for files the file name
    QString fileName; // empty for text fields
    QByteArray contentType;
    QByteArray data; // raw bytes of a file part (and of text parts)
    bool isFile() const { return !fileName.isEmpty(); }
};

struct Form {
    QList<FormField> fields;
    bool has(const QString& name) const { return field(name) != nullptr; }
    const FormField* field(const QString& name) const;
    QString value(const QString& name) const;
};

// Strict percent-decoding: "%" must be followed by two hex digits and the bytes must be UTF-8.
std::optional<QString> percentDecode(QByteArrayView encoded, bool plusIsSpace);

std::optional<Form> parseUrlEncoded(const QByteArray& body, QString* error);
std::optional<Form> parseMultipart(const QByteArray& body, const QByteArray& contentType,
                                   QString* error);
// Picks the parser by the request's Content-Type; other content types are refused.
std::optional<Form> readForm(const Request& request, QString* error);
std::optional<Json> readJson(const Request& request, QString* error);

// Checks that every named field is present; fills `error` with the first one missing.
bool requireFields(const Form& form, std::initializer_list<const char*> names, QString* error);
