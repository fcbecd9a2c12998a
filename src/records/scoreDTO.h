#pragma once
// The score upload record of "/api/appScore/setScoreByUserId": fields in the order they are sent.
#include "app/Record.h"

namespace zuvo {

struct score {
    qint64 Id = 0; // always 0: the server finds the score by course, lesson and student
    qint64 courseDataId = 0;
    QString userId;
    qint64 scoreData = 0;
    qint64 lesson = 0;
    qint64 enableCount = 1; // 1 = the score counts
    QString ClassCode;
    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("courseDataId", courseDataId);
        io("userId", userId);
        io("scoreData", scoreData);
        io("lesson", lesson);
        io("enableCount", enableCount);
        io("ClassCode", ClassCode);
    }
};

struct scoreDTO {
    QList<zuvo::score> score;
    template <class IO> void fields(IO& io) { io("score", score); }
};

} // namespace zuvo
