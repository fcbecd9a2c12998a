#pragma once
// What both composers share: the file parts of a post and the upload with its result.
#include "app/RequestLayer.h"
#include "app/Texts.h"
#include <QImage>
#include <QObject>
#include <functional>

class QWidget;

class QLabel;

namespace zuvo {

class ComposerHost;

// A file part streamed from `path`, labelled by its first bytes (the PNG rule). False when
// the file cannot be read any more.
bool addFilePart(Form& form, const QString& field, const QString& path);
// A picture sent PNG-encoded (a gallery picture held loaded on iOS).
void addPicturePart(Form& form, const QString& field, const QImage& picture);

struct PostTexts {
    Tri published;   // "mainMessage" / "status" is the number 2
    Tri underReview; // any other reply
};

// Sends `form` to postMessage2 (new) or editMessage2 (correction) with the wait indicator
// showing the share sent; shows the result and tells `done` whether it went through.
// `quietTimeout` turns the indicator's time-out notice off for this upload (a long upload is
// not a stalled one); otherwise the notice stays as it is.
// One send of a post at a time: `*uploading` is true and `sendButton` disabled until the
// answer, then both are as they were.
void uploadPost(ComposerHost& host, QObject* context, bool correction, const Form& form,
                bool quietTimeout, const PostTexts& texts, QWidget* sendButton, bool* uploading,
                std::function<void(bool ok)> done);

// The "Sent failed" result without a request (a file that went away before sending).
void reportPostFailure(ComposerHost& host, const QString& why);

// What keeps a composer's Send from sending, said under it as the activity form does: the
// students still to be chosen (Send is greyed until then), else the fields still empty.
// Hidden when nothing is missing.
void explainSend(QLabel* notice, bool needsStudents, const QStringList& missing = {});

// The percentage an upload shows: halves go to the even neighbour.
int uploadPercent(qint64 sent, qint64 total);

// One date picker per screen, shared by the composers (and anyone else on the screen).
class CalendarPicker;
CalendarPicker* calendarPickerFor(QWidget* screen);

} // namespace zuvo
