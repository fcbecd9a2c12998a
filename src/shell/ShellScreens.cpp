/*
 * Links each shell screen name to a builder that lays the form out on a fresh root widget,
 * constructs the controller on that root, starts it with init() or open(), and returns the root.
 * The Login builder also creates the session object, before its controller is constructed.
 */
#include "ShellScreens.h"
#include "GoSenceTool.h"
#include "LodingSence.h"
#include "LoginSystem.h"
#include "SelectSubject.h"
#include "app/ControllerSystem.h"
#include "ui_LodingSence.h"
#include "ui_Login.h"
#include "ui_SelectSubject.h"
#include <QCoreApplication>

namespace zuvo {

namespace {
// The Form object can stay local because setupUi hangs the widgets under root, which owns them. A
// plain QWidget needs WA_StyledBackground to paint a style sheet background.
template <class Form> QWidget* buildFrom(QWidget* parent) {
    auto* root = new QWidget(parent);
    Form form;
    form.setupUi(root);
    root->setAttribute(Qt::WA_StyledBackground);
    return root;
}
} // namespace

void registerShellScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::Login), [](QWidget* parent) {
        QWidget* root = buildFrom<Ui::Login>(parent);
        // The first screen brings the session into being; its carrier outlives every screen.
        // A later opening keeps the session that lives.
        ControllerSystem::Create(new QObject(QCoreApplication::instance()));
        auto* login = new LoginSystem(root);
        login->init();
        return root;
    });
    screens.registerScreen(QString::fromLatin1(ScreenName::SelectSubject), [](QWidget* parent) {
        QWidget* root = buildFrom<Ui::SelectSubject>(parent);
        auto* select = new SelectSubject(root);
        select->open();
        return root;
    });
    screens.registerScreen(QString::fromLatin1(ScreenName::Loading), [](QWidget* parent) {
        QWidget* root = buildFrom<Ui::LodingSence>(parent);
        auto* loading = new LodingSence(root);
        loading->open();
        return root;
    });
}

} // namespace zuvo
