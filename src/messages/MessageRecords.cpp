/*
 * Copies fields of parsed server replies into plain records: a list entry becomes a ShellInfo with
 * both dates passed through SplitDate, and the unread reply becomes five positional values.
 */
#include "MessageRecords.h"
#include "DetailsManager.h"
#include "platform/Http.h"

namespace zuvo {

ShellInfo ShellInfo::fromEntry(const JsonNode& e) {
    ShellInfo s;
    s.shell_read = e["content"].text();
    s.shell_id = e["Id"].text();
    s.shell_type = e["type"].text();
    s.shell_title = e["title"].text();
    s.shell_status = e["status"].text();
    s.shell_release_date = DetailsManager::SplitDate(e["startDate"].text());
    s.shell_expire_date = DetailsManager::SplitDate(e["endDate"].text());
    s.shell_pinned = e["up"].text();
    return s;
}

UnreadCounts UnreadCounts::fromReply(const Reply& reply) {
    UnreadCounts c;
    const JsonNode root = readReply(reply, QStringLiteral("unread count"));
    for (int i = 0; i < 5; ++i)
        c.values[size_t(i)] = root[i];
    // A longer reply passes too; getMsgCount drops the record when this is false.
    c.valid = root.count() >= 5;
    return c;
}

} // namespace zuvo
