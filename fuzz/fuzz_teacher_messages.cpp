// The teacher message records: list entries, the read state of a class post, the vote state of
// a class survey and the review-exempt list.
// Input: a list reply, a read-state reply, a voters reply and an exempt-list reply, cut at NUL.
#include "FuzzSupport.h"
#include "app/Record.h"
#include "teacher_messages/TeacherRecords.h"
#include <QSet>

using namespace zuvo;

namespace {
// Accounts are never empty and never twice in one map.
void checkMap(const NameMap& m, const char* what) {
    const QStringList accounts = m.accounts();
    FUZZ_CHECK(QSet<QString>(accounts.begin(), accounts.end()).size() == m.size(), what);
    FUZZ_CHECK(!accounts.contains(QString()), what);
    FUZZ_CHECK(m.names().size() == m.size(), what);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> in = fuzz::parts(data, size);

    const JsonNode list = JsonNode::parse(in.value(0));
    for (int i = 0; i < list.count(); ++i) {
        const messageDetails m = messageDetails::fromEntry(list[i]);
        const surveyDetails s = surveyDetails::fromEntry(list[i]);
        FUZZ_CHECK(!m.msg_date.contains(QLatin1Char('T')), m.msg_date);
        for (const QString& d :
             {s.suv_voteStart_date, s.suv_voteEnd_date, s.suv_release_date, s.suv_expire_date})
            FUZZ_CHECK(!d.contains(QLatin1Char('T')), d);
    }

    // Every recipient is read or unread, never both; only readers are read.
    const ReadState r = ReadState::fromReply(JsonNode::parse(in.value(1)));
    for (const NameMap* m : {&r.readers, &r.recipients, &r.read, &r.unread})
        checkMap(*m, "read state");
    FUZZ_CHECK(r.read.size() + r.unread.size() == r.recipients.size(), QString());
    for (const QString& a : r.read.accounts())
        FUZZ_CHECK(r.readers.contains(a) && r.recipients.contains(a) && !r.unread.contains(a), a);
    for (const QString& a : r.unread.accounts())
        FUZZ_CHECK(!r.readers.contains(a) && r.recipients.contains(a), a);

    // One voter list per option; a recipient has voted or not, never both.
    const JsonNode voters = JsonNode::parse(in.value(2));
    const VoteState v = VoteState::from(voters, r.recipients);
    FUZZ_CHECK(v.optionVoters.size() == voters.count(), QString());
    checkMap(v.voted, "voted");
    checkMap(v.notVoted, "not voted");
    for (const QString& a : r.recipients.accounts())
        FUZZ_CHECK(v.voted.contains(a) != v.notVoted.contains(a), a);
    for (const QString& a : v.notVoted.accounts())
        FUZZ_CHECK(r.recipients.contains(a), a);

    // The exempt list reads, and writes back as it was read.
    const whiteListDTO white = fromJson<whiteListDTO>(JsonNode::parse(in.value(3)));
    const whiteListDTO again = fromJson<whiteListDTO>(JsonNode::parse(toJson(white)));
    FUZZ_CHECK(again.whiteUsers.size() == white.whiteUsers.size(), QString());
    for (qsizetype i = 0; i < white.whiteUsers.size(); ++i) {
        const whiteList& a = white.whiteUsers[i];
        const whiteList& b = again.whiteUsers[i];
        FUZZ_CHECK(a.Id == b.Id && a.BranchCode == b.BranchCode && a.userId == b.userId &&
                       a.userName == b.userName,
                   a.userId);
    }
    return 0;
}
