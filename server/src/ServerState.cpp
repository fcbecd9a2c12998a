/*
 * Loads the JSON fixtures into a map keyed by file base name, turns the login fixture into
 * accounts, and then answers lookups from memory. Photos and signed-in seconds live in maps keyed
 * by site and account, so equal account names on different sites stay apart. load comes before the
 * other calls: it fills the fixture map, installs the default counters and review rule, and builds
 * the accounts last because they read that map. The count methods call whichever counter is
 * installed at that moment and append the sum.
 */
#include "ServerState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Strings are taken out directly because dump would wrap them in quotes. Null becomes empty text,
// 12 becomes "12", and an array or object becomes its JSON text.
QString jsonText(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    return QString::fromStdString(value.dump());
}

// BranchCode decides the row count: an array of three gives three rows, an empty array none, and a
// single or absent value one. In the other columns a single value repeats in each row, and an
// array that is too short gives empty text.
QList<Account::Row> Account::rows() const {
    const Json& d = dataResponse;
    auto at = [&d](const char* key, std::size_t i) -> QString {
        if (!d.contains(key)) return {};
        const Json& v = d[key];
        if (v.is_array()) return i < v.size() ? jsonText(v[i]) : QString();
        return jsonText(v);
    };
    const bool many = d.contains("BranchCode") && d["BranchCode"].is_array();
    const std::size_t n = many ? d["BranchCode"].size() : 1;
    QList<Row> out;
    for (std::size_t i = 0; i < n; ++i) {
        // Row is filled by position, so this order has to follow the declaration order of its
        // fields.
        out.append({at("BranchCode", i), at("BranchName", i), at("ClassCode", i),
                    at("ClassName", i), at("CourseCode", i), at("CourseName", i), at("UserType", i),
                    at("EmpStatus", i)});
    }
    return out;
}

// Both codes must match in the same row: someone in class 1 of school A and class 2 of school B is
// not in class 2 of A.
bool Account::inClass(const QString& schoolCode, const QString& classCode) const {
    for (const Row& row : rows())
        if (row.schoolCode == schoolCode && row.classCode == classCode) return true;
    return false;
}

// Fixture counts are kept per "school/class" with four numbers each.
static ServerState::Counter fixtureCounter(const char* key) {
    // The closure keeps the pointer, not the text, so key must outlive it; string literals do.
    return [key](const Account& account, const QString& school, const QString& cls) {
        // Starts at zero, so an absent class, a short list or a non-integer entry counts as 0: [2,
        // "x"] gives 2, 0, 0, 0.
        std::array<int, 4> counts{};
        const Json& byClass = account.fixture.value(key, Json::object());
        const std::string id = (school + u'/' + cls).toStdString();
        if (byClass.contains(id) && byClass[id].is_array())
            for (std::size_t i = 0; i < 4 && i < byClass[id].size(); ++i)
                counts[i] = byClass[id][i].is_number_integer() ? byClass[id][i].get<int>() : 0;
        return counts;
    };
}

bool ServerState::load(const QString& fixturesDir, const QString& mediaDir, QString* error) {
    mediaDir_ = mediaDir;
    const QDir dir(fixturesDir);
    if (!dir.exists()) {
        *error = QStringLiteral("fixtures directory %1 does not exist").arg(fixturesDir);
        return false;
    }
    for (const QFileInfo& info : dir.entryInfoList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(info.filePath());
            return false;
        }
        const QByteArray bytes = f.readAll();
        // The last argument turns exceptions off; a syntax error comes back as a discarded value
        // instead.
        Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (value.is_discarded()) {
            *error = QStringLiteral("%1 is not valid JSON").arg(info.filePath());
            return false;
        }
        fixtures_.insert(info.completeBaseName(), std::move(value));
    }
    // These assignments overwrite whatever was installed before, so code that replaces the
    // counters or the rule has to run after load.
    unreadCounter = fixtureCounter("unread");
    awaitingReviewCounter = fixtureCounter("awaitingReview");
    reviewExempt = [](const Account& a) { return a.fixture.value("reviewExempt", false) == true; };
    return loadAccounts(error);
}

bool ServerState::loadAccounts(QString* error) {
    const Json& list = fixture("login").value("accounts", Json::array());
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("account") || !entry.contains("password") ||
            !entry.contains("DataResponse")) {
            *error = QStringLiteral("login.json: an account lacks account, password or "
                                    "DataResponse");
            return false;
        }
        Account a;
        a.site = entry.value("site", "official") == "test" ? Site::Test : Site::Official;
        a.account = jsonText(entry["account"]);
        a.password = jsonText(entry["password"]);
        // Must be set before the photo is stored, since photoKind reads it to choose the key.
        a.teacher = entry.value("kind", "student") == "teacher";
        a.dataResponse = entry["DataResponse"];
        a.fixture = entry;
        if (entry.contains("photo"))
            setPhoto(a.site, a.account, a.photoKind(), jsonText(entry["photo"]));
        accounts_.append(std::move(a));
    }
    return true;
}

// An unknown name yields a shared null value, so the returned reference is valid either way.
const Json& ServerState::fixture(const QString& name) const {
    static const Json none;
    auto it = fixtures_.constFind(name);
    return it == fixtures_.constEnd() ? none : *it;
}

const Account* ServerState::findAccount(Site site, const QString& account) const {
    for (const Account& a : accounts_)
        if (a.site == site && a.account == account) return &a;
    return nullptr;
}

// The account goes in last, so a percent sign in it cannot be taken for a placeholder.
static QString photoKey(Site site, const QString& account, int kind) {
    return QStringLiteral("%1/%2/%3").arg(QLatin1String(siteName(site))).arg(kind).arg(account);
}

QString ServerState::photo(Site site, const QString& account, int kind) const {
    return photos_.value(photoKey(site, account, kind));
}

void ServerState::setPhoto(Site site, const QString& account, int kind, const QString& path) {
    photos_.insert(photoKey(site, account, kind), path);
}

// An account seen for the first time starts at 0. Passing 0 seconds reads the total without
// changing it, which the class log-time list relies on.
qint64 ServerState::addLogTime(Site site, const QString& account, qint64 seconds) {
    qint64& total = logTime_[QLatin1String(siteName(site)) + u'/' + account];
    total += seconds;
    return total;
}

// The counts 2, 1, 0, 3 become 2, 1, 0, 3, 6.
static std::array<int, 5> withTotal(const std::array<int, 4>& c) {
    return {c[0], c[1], c[2], c[3], c[0] + c[1] + c[2] + c[3]};
}

std::array<int, 5> ServerState::unreadCounts(const Account& account, const QString& schoolCode,
                                             const QString& classCode) const {
    return withTotal(unreadCounter(account, schoolCode, classCode));
}

std::array<int, 5> ServerState::awaitingReviewCounts(const Account& account,
                                                     const QString& schoolCode,
                                                     const QString& classCode) const {
    return withTotal(awaitingReviewCounter(account, schoolCode, classCode));
}
