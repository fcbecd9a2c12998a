#pragma once
// What the composers need of the teacher message screen that hosts them: the side and page it
// shows, the class roster, the shared notices, the wait indicator and the result pop-up. The
// screen's controller implements it; screen tests use a small stand-in.
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace zuvo {

class LoadingStatus;

// Pages of the teacher message screen.
enum class ComposerPage {
    Main = 0,
    Message = 1,
    Survey = 2,
    Preview = 3,
    AddMessage = 4,
    AddSurvey = 5
};

class ComposerHost {
  public:
    virtual ~ComposerHost() = default;
    virtual QWidget* screenRoot() const = 0;
    virtual bool schoolSide() const = 0; // false: the class side
    virtual void setPage(ComposerPage page) = 0;
    // The class roster in reply order: account and English name.
    virtual QList<QPair<QString, QString>> classRoster() const = 0;
    // Set by a failed send so that confirming the result does not leave the composer.
    virtual void setExitDenied(bool denied) = 0;
    // The attachment format notice ("image", "video", "broken").
    virtual void showWarning(const QString& format) = 0;
    // The same notice with a text of its own (the size limit).
    virtual void showNotice(const QString& text) = 0;
    virtual void showResult(const QString& text) = 0;
    virtual void setProfilePicShown(bool shown) = 0;
    virtual LoadingStatus* loading() const = 0;
};

} // namespace zuvo
