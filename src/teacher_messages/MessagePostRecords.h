#pragma once
// The post record both composers send as the form field "PostData": plain records written in
// field order, compact. Date-and-time fields of `message` are never written (the dates travel
// as texts in `MsgDatas`), so they are left out of its field list.
#include "app/Record.h"
#include <QDateTime>
#include <QList>
#include <QString>

namespace zuvo {

// A byte array the server reads as a list of byte values; the composers never fill it.
using ByteList = QList<quint8>;

struct messageOption {
    qint32 Id = 0;
    qint32 messageId = 0;
    QString filePath;
    QString title;
    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("messageId", messageId);
        io("filePath", filePath);
        io("title", title);
    }
};

struct messageOptionDTO {
    messageOption option;
    QString filePath;
    ByteList fileUpload;
    QString fileType;
    template <class IO> void fields(IO& io) {
        io("option", option);
        io("filePath", filePath);
        io("fileUpload", fileUpload);
        io("fileType", fileType);
    }
};

// One student who receives a class post (the server's name for the list is historical).
struct messageExcept {
    QList<messageOptionDTO> options;
    qint32 Id = 0;
    qint32 messageId = 0;
    QString targetId;
    QString userName;
    template <class IO> void fields(IO& io) {
        io("options", options);
        io("Id", Id);
        io("messageId", messageId);
        io("targetId", targetId);
        io("userName", userName);
    }
};

struct message {
    qint32 Id = 0;
    QString userName;
    QString userId;
    QString BranchCode;
    QString ClassCode;
    qint32 kind = 0;
    qint32 type = 0;
    QString title;
    QString content;
    QDateTime startDate; // not written
    QDateTime endDate;   // not written
    QString filePath;
    QString uploadName;
    qint32 up = 0;
    qint32 reply = 0;
    qint32 isSingle = 0;
    QDateTime surveyStartDate; // not written
    QDateTime surveyEndDate;   // not written
    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("userName", userName);
        io("userId", userId);
        io("BranchCode", BranchCode);
        io("ClassCode", ClassCode);
        io("kind", kind);
        io("type", type);
        io("title", title);
        io("content", content);
        io("filePath", filePath);
        io("uploadName", uploadName);
        io("up", up);
        io("reply", reply);
        io("isSingle", isSingle);
    }
};

struct MsgDatas {
    message mainMessage;
    QList<messageOptionDTO> options;
    QList<messageExcept> excepts;
    QString filePath;
    ByteList fileUpload;
    QString fileType;
    QString startDate;
    QString endDate;
    QString surveyStartDate;
    QString surveyEndDate;
    qint32 empStatus = 0;
    template <class IO> void fields(IO& io) {
        io("mainMessage", mainMessage);
        io("options", options);
        io("excepts", excepts);
        io("filePath", filePath);
        io("fileUpload", fileUpload);
        io("fileType", fileType);
        io("startDate", startDate);
        io("endDate", endDate);
        io("surveyStartDate", surveyStartDate);
        io("surveyEndDate", surveyEndDate);
        io("empStatus", empStatus);
    }
};

// How a file part is labelled: "<field>.png" / image/png when the bytes start with the PNG
// signature and hold more than it, "<field>.dat" / application/octet-stream otherwise.
struct PartLabel {
    QString fileName;
    QString mimeType;
};
PartLabel partLabel(const QString& fieldName, const QByteArray& head);
bool hasPngSignature(const QByteArray& head);

// "2019-05-01T00:00:00" -> "2019/05/01": a server date as the composers' date labels show it.
QString dateLabelText(const QString& serverDate);

// The extension of a path with its dot, letters as written ("" when it has none).
QString extensionOf(const QString& path);
QString fileNameOf(const QString& path);

} // namespace zuvo
