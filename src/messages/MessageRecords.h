#pragma once
// Records of the student message lists and of survey answers.
#include "app/JsonNode.h"
#include "app/Record.h"
#include <QList>
#include <QString>
#include <array>

namespace zuvo {

struct Reply;

// One entry of a message or survey list.
struct ShellInfo {
    QString shell_read;
    QString shell_id;
    QString shell_type;
    QString shell_title;
    QString shell_status;
    QString shell_voteStart_date;
    QString shell_voteEnd_date;
    QString shell_release_date;
    QString shell_expire_date;
    QString shell_pinned;

    static ShellInfo fromEntry(const JsonNode& entry);
};

// The five unread numbers, read by position: class messages, class surveys, school messages,
// school surveys, total.
struct UnreadCounts {
    std::array<JsonNode, 5> values;
    bool valid = false; // the reply held five values
    static UnreadCounts fromReply(const Reply& reply);
    QString totalText() const { return values[4].text(); }
    // Whole-number sum of two positions (the badge of one entry).
    qint64 sum(int a, int b) const { return values[size_t(a)].toInt() + values[size_t(b)].toInt(); }
    bool nonZero(int i) const { return !(values[size_t(i)] == 0); }
};

struct messageSurvey {
    int Id = 0;
    int optionId = 0;
    QString userId;
    QString userName;
    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("optionId", optionId);
        io("userId", userId);
        io("userName", userName);
    }
};

struct surveyDTO {
    QList<messageSurvey> surveyOptions;
    template <class IO> void fields(IO& io) { io("surveyOptions", surveyOptions); }
};

} // namespace zuvo
