#pragma once
// The photo upload of "/api/appLogin/setPhoto": the picked file's bytes, unchanged.
#include "app/Record.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace zuvo {

struct photoDTO {
    QString userId;
    int empStatus = 9; // 3 a teacher or staff member, 9 a student
    QString fileType;  // ".jpg" or ".png"
    QList<int> fileUpload;

    template <class IO> void fields(IO& io) {
        io("userId", userId);
        io("empStatus", empStatus);
        io("fileType", fileType);
        io("fileUpload", fileUpload);
    }

    static QList<int> bytesOf(const QByteArray& data) {
        QList<int> out;
        out.reserve(data.size());
        for (char c : data)
            out.append(int(static_cast<unsigned char>(c)));
        return out;
    }
};

} // namespace zuvo
