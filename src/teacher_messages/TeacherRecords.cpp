/*
 * Turns parsed JSON replies into list records and splits the people of a post into those who read
 * or voted and those who did not. The two fromEntry functions copy one entry as text, with its
 * dates cut by datePart. Both splits rest on NameMap, which is searched from the front and keeps
 * first-added order, so the results follow the order of the reply.
 */
#include "TeacherRecords.h"
#include "app/Texts.h"

namespace zuvo {

// msg_type is not read from the entry and keeps its default "0"; msg_read is filled from
// "content".
messageDetails messageDetails::fromEntry(const JsonNode& e) {
    messageDetails m;
    m.msg_id = e["Id"].text();
    m.msg_title = e["title"].text();
    m.msg_status = e["status"].text();
    m.msg_date = datePart(e["startDate"].text());
    m.msg_read = e["content"].text();
    m.msg_pinned = e["up"].text();
    m.senderId = e["userId"].text();
    m.senderName = e["userName"].text();
    return m;
}

// A survey has two date ranges: voting runs over surveyStartDate to surveyEndDate, while release
// and expiry come from startDate and endDate. suv_kind keeps its default "1".
surveyDetails surveyDetails::fromEntry(const JsonNode& e) {
    surveyDetails s;
    s.suv_id = e["Id"].text();
    s.suv_title = e["title"].text();
    s.suv_status = e["status"].text();
    s.suv_voteStart_date = datePart(e["surveyStartDate"].text());
    s.suv_voteEnd_date = datePart(e["surveyEndDate"].text());
    s.suv_read = e["content"].text();
    s.suv_pinned = e["up"].text();
    s.suv_release_date = datePart(e["startDate"].text());
    s.suv_expire_date = datePart(e["endDate"].text());
    s.senderId = e["userId"].text();
    s.senderName = e["userName"].text();
    return s;
}

// Adding ("7", "Ann") and then ("7", "Bob") leaves Ann. Each insert scans the whole list for the
// account, so filling a map takes quadratic time.
void NameMap::insert(const QString& account, const QString& name) {
    if (!contains(account)) m_items.append({account, name});
}

bool NameMap::contains(const QString& account) const {
    for (const auto& [a, n] : m_items)
        if (a == account) return true;
    return false;
}

// An unknown account gives an empty string, as does an account stored without a name; contains()
// tells the two apart.
QString NameMap::value(const QString& account) const {
    for (const auto& [a, n] : m_items)
        if (a == account) return n;
    return {};
}

QStringList NameMap::accounts() const {
    QStringList out;
    for (const auto& item : m_items)
        out << item.first;
    return out;
}

// Same order as accounts(), so entry i of both lists is the same person.
QStringList NameMap::names() const {
    QStringList out;
    for (const auto& item : m_items)
        out << item.second;
    return out;
}

namespace {
// Entries without an account name nobody and are left out.
NameMap namesOf(const JsonNode& list, const char* accountKey) {
    NameMap out;
    for (int i = 0; i < list.count(); ++i) {
        const QString account = list[i][accountKey].text();
        if (!account.isEmpty()) out.insert(account, list[i]["userName"].text());
    }
    return out;
}
} // namespace

// With readers A, B, X and recipients A, B, C, read becomes A, B and unread becomes C. X was not
// sent the post and appears in readers only.
ReadState ReadState::fromReply(const JsonNode& reply) {
    ReadState s;
    s.readers = namesOf(reply["checkedList"], "userId");
    s.recipients = namesOf(reply["exceptList"], "targetId");
    // Read are the readers (in the order and with the names they read under) who were sent the
    // post; unread are the recipients who have not read it.
    for (const auto& [account, name] : s.readers.items())
        if (s.recipients.contains(account)) s.read.insert(account, name);
    for (const auto& [account, name] : s.recipients.items())
        if (!s.readers.contains(account)) s.unread.insert(account, name);
    return s;
}

VoteState VoteState::from(const JsonNode& votersReply, const NameMap& recipients) {
    VoteState v;
    for (int i = 0; i < votersReply.count(); ++i) {
        const JsonNode voters = votersReply[i]["survey"];
        QStringList names;
        for (int k = 0; k < voters.count(); ++k) {
            const QString account = voters[k]["userId"].text();
            const QString name = voters[k]["userName"].text();
            // The name is listed under its option even when the account is empty; such a vote is
            // left out of voted, which needs an account as its key.
            names << name;
            if (!account.isEmpty()) v.voted.insert(account, name);
        }
        // Appended for an option without voters too, so index i here stays index i of the reply.
        v.optionVoters << names;
    }
    // If option 0 has voters A, B and option 1 has B, voted holds A, B once each; recipients A, B,
    // C then leave C in notVoted. Voters are not checked against the recipients.
    for (const auto& [account, name] : recipients.items())
        if (!v.voted.contains(account)) v.notVoted.insert(account, name);
    return v;
}

} // namespace zuvo
