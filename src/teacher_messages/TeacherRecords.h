#pragma once
// Records of the teacher message lists, read and vote tracking and the review queue.
#include "app/JsonNode.h"
#include "app/Record.h"
#include <QList>
#include <QPair>
#include <QString>

namespace zuvo {

// One message row of a teacher list.
struct messageDetails {
    QString msg_id;
    QString msg_type = QStringLiteral("0");
    QString msg_title;
    QString msg_status;
    QString msg_date;
    QString msg_read;
    QString msg_pinned;
    QString senderId;
    QString senderName;
    static messageDetails fromEntry(const JsonNode& entry);
};

// One survey row of a teacher list.
struct surveyDetails {
    QString suv_id;
    QString suv_kind = QStringLiteral("1");
    QString suv_title;
    QString suv_status;
    QString suv_voteStart_date;
    QString suv_voteEnd_date;
    QString suv_read;
    QString suv_pinned;
    QString suv_release_date;
    QString suv_expire_date;
    QString senderId;
    QString senderName;
    static surveyDetails fromEntry(const JsonNode& entry);
};

struct MessageDatas {
    QList<messageDetails> classMsgData;
    QList<messageDetails> schoolMsgData;
};
struct SurveyDatas {
    QList<surveyDetails> classSuvData;
    QList<surveyDetails> schoolSuvData;
};

// Account -> name, keyed by account, in the order the accounts were first added.
class NameMap {
  public:
    // Adds the account unless it is already there (the first name stays).
    void insert(const QString& account, const QString& name);
    bool contains(const QString& account) const;
    QString value(const QString& account) const;
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void clear() { m_items.clear(); }
    QStringList accounts() const;
    QStringList names() const;
    const QList<QPair<QString, QString>>& items() const { return m_items; }

  private:
    QList<QPair<QString, QString>> m_items;
};

// The read state of a class post ("/api/appMessage/showMessageCheck/<id>").
struct ReadState {
    NameMap readers;    // "checkedList": userId, userName
    NameMap recipients; // "exceptList": targetId, userName
    NameMap read;       // readers who are recipients
    NameMap unread;     // recipients who are not readers
    static ReadState fromReply(const JsonNode& reply);
};

// The vote state of a class survey: voter names per option, everyone who voted (once),
// and the recipients who did not.
struct VoteState {
    QList<QStringList> optionVoters;
    NameMap voted;
    NameMap notVoted;
    static VoteState from(const JsonNode& votersReply, const NameMap& recipients);
};

// The verdict on a post awaiting review.
struct inspectDTO {
    int msgId = 0;
    int status = 0;
    QString BranchCode;
    QString whiteUserid;
    QString whiteUserName;
    template <class IO> void fields(IO& io) {
        io("msgId", msgId);
        io("status", status);
        io("BranchCode", BranchCode);
        io("whiteUserid", whiteUserid);
        io("whiteUserName", whiteUserName);
    }
};

// One sender on the review-exempt list.
struct whiteList {
    int Id = 0;
    QString BranchCode;
    QString userId;
    QString userName;
    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("BranchCode", BranchCode);
        io("userId", userId);
        io("userName", userName);
    }
};

struct whiteListDTO {
    QList<whiteList> whiteUsers;
    template <class IO> void fields(IO& io) { io("whiteUsers", whiteUsers); }
};

} // namespace zuvo
