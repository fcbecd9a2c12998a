#pragma once
// What the stand-in server knows: the fixtures it was started with and everything clients have
// changed since. Lives as long as the process; nothing is written back to disk.

#include "Http.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <array>
#include <functional>
#include <vector>

// One sign-in account of fixtures/login.json.
struct Account {
    Site site = Site::Official;
    QString account;
    QString password;
    bool teacher = false;
    Json dataResponse; // the login reply's "DataResponse", without "LoginResult"
    Json fixture;      // the whole fixture entry, for keys other areas add

    struct Row {
        QString schoolCode, schoolName, classCode, className, courseCode, courseName;
        QString userType;  // students
        QString empStatus; // teachers
    };
    // The school-class-course rows, whether the reply holds single values or arrays.
    QList<Row> rows() const;
    bool inClass(const QString& schoolCode, const QString& classCode) const;
    // The photo kind code of this user in photo queries: 3 teacher or staff, 9 student.
    int photoKind() const { return teacher ? 3 : 9; }
};

class ServerState {
  public:
    // Reads every fixtures/*.json. Fails on the first file that is not valid JSON.
    bool load(const QString& fixturesDir, const QString& mediaDir, QString* error);

    // A fixture file by base name ("login" for login.json); null when there is none.
    const Json& fixture(const QString& name) const;
    QString mediaDir() const { return mediaDir_; }

    // The server's calendar: the day given with --today (so a test and the app it drives count
    // from one day), else the machine's. The time of day is always the machine's.
    void setToday(const QDate& day) { today_ = day; }
    QDate today() const { return today_.isValid() ? today_ : QDate::currentDate(); }
    QDateTime now() const { return QDateTime(today(), QTime::currentTime()); }

    const Account* findAccount(Site site, const QString& account) const;
    const QList<Account>& accounts() const { return accounts_; }

    // Profile photos: a path below the API base ("/uploads/photos/s1001.png"), empty for none.
    QString photo(Site site, const QString& account, int kind) const;
    void setPhoto(Site site, const QString& account, int kind, const QString& path);

    // Adds reported signed-in seconds; returns the running total of the account.
    qint64 addLogTime(Site site, const QString& account, qint64 seconds);

    // Message counts by position: class messages, class surveys, school messages,
    // school surveys. The server adds the total as the fifth value.
    using Counter = std::function<std::array<int, 4>(const Account&, const QString& schoolCode,
                                                     const QString& classCode)>;
    // Unread counts; starts out reading "unread" of the account's fixture entry. The message
    // routes replace it with counts over the messages they keep.
    Counter unreadCounter;
    // Posts awaiting review (for reviewers); starts out reading "awaitingReview".
    Counter awaitingReviewCounter;

    // The posts the message routes keep (they set it); the composer routes add and change posts
    // through it.
    std::vector<Json>* posts = nullptr;
    // Whether a teacher's posts are published without review; starts out reading
    // "reviewExempt" of the account's fixture entry.
    std::function<bool(const Account&)> reviewExempt;

    std::array<int, 5> unreadCounts(const Account& account, const QString& schoolCode,
                                    const QString& classCode) const;
    std::array<int, 5> awaitingReviewCounts(const Account& account, const QString& schoolCode,
                                            const QString& classCode) const;

  private:
    bool loadAccounts(QString* error);

    QString mediaDir_;
    QDate today_;
    QMap<QString, Json> fixtures_;
    QList<Account> accounts_;
    QMap<QString, QString> photos_;
    QMap<QString, qint64> logTime_;
};

// Text of a JSON value as the client reads it: strings as they are, numbers as written.
QString jsonText(const Json& value);
