/*
 * Times how long a wait view stays up and puts a notice in place of its loading pill when the wait
 * runs too long. makeWaitView builds the hidden view and gives it a LoadingStatus child, which
 * filters the view's events: showing the view subscribes to frame ticks, hiding it unsubscribes
 * and resets the state for the next wait. m_ticket holds that subscription, with -1 for none, so a
 * repeated start or stop changes nothing.
 */
#include "LoadingStatus.h"
#include "SetLanguage.h"
#include "platform/Platform.h"
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

LoadingStatus::LoadingStatus(QWidget* view, QWidget* popOut, QLabel* percent)
    : QObject(view), PopOut(popOut), percentTxt(percent), m_view(view) {
    setObjectName(QStringLiteral("LoadingStatus"));
    view->installEventFilter(this);
    // A view that is already up sent its show event before the filter was there, so the watch has
    // to start here.
    if (!view->isHidden()) startWatching();
}

LoadingStatus::~LoadingStatus() {
    stopWatching();
}

LoadingStatus* LoadingStatus::of(QWidget* view) {
    return view ? view->findChild<LoadingStatus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void LoadingStatus::setPercent(int percent) {
    if (!percentTxt) return;
    percentTxt->setText(QString::number(percent) + QLatin1Char('%'));
    percentTxt->show();
}

void LoadingStatus::showFailure() {
    if (!m_view) return;
    m_view->show();
    m_view->raise();
    // Must follow show(): showing a hidden view starts the watch through eventFilter, and left
    // running it could log a time-out for a load that has already failed.
    stopWatching();
    if (PopOut) PopOut->show();
    showPill(false);
}

// The pill is found as the label's parent. When the label sits straight in the view, that parent
// is the view itself, and hiding it would take the notice away too.
void LoadingStatus::showPill(bool shown) {
    if (percentTxt)
        if (QWidget* pill = percentTxt->parentWidget(); pill && pill != m_view)
            pill->setVisible(shown);
}

bool LoadingStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        if (event->type() == QEvent::ShowToParent)
            startWatching();
        else if (event->type() == QEvent::HideToParent) {
            stopWatching();
            ActiveWarning = true;
            timer = 0;
            if (percentTxt) {
                percentTxt->clear();
                percentTxt->hide();
            }
            showPill(true);
        }
    }
    return false;
}

void LoadingStatus::startWatching() {
    CheckStatus = true;
    if (m_ticket < 0 && platform().frames)
        m_ticket = platform().frames->subscribe(this, [this](double dt) { tick(dt); });
}

void LoadingStatus::stopWatching() {
    CheckStatus = false;
    if (m_ticket >= 0 && platform().frames) platform().frames->unsubscribe(m_ticket);
    m_ticket = -1;
}

void LoadingStatus::tick(double seconds) {
    if (!CheckStatus) return;
    timer += seconds;
    // Reaching the limit is not enough: with loadingTime 10 and ticks of 0.5, the twentieth brings
    // timer to 10.0 and the twenty-first, at 10.5, ends the wait.
    if (timer > loadingTime) {
        // Unsubscribing here keeps later frames from repeating the notice and the log line.
        stopWatching();
        if (PopOut) PopOut->setVisible(ActiveWarning);
        // One state at a time: the notice replaces "Loading…", it does not sit beside it.
        if (ActiveWarning && PopOut) showPill(false);
        logWarning(QStringLiteral("Error: Server Time Out!"));
    }
}

LoadingStatus* makeWaitView(QWidget* screen, const QString& objectName) {
    auto* view = new QWidget(screen);
    view->setObjectName(objectName);
    view->setProperty("role", "wait");
    view->setAttribute(Qt::WA_StyledBackground);
    view->setGeometry(screen->rect());
    auto* col = new QVBoxLayout(view);
    col->addStretch();
    // "Loading…" and the upload figure share one dark pill: the wait view only dims the
    // screen, and the text must read over whatever lies under it.
    auto* pill = new QWidget(view);
    pill->setObjectName(QStringLiteral("LoadingPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    auto* pillCol = new QVBoxLayout(pill);
    pillCol->setContentsMargins(40, 12, 40, 12);
    pillCol->setSpacing(0);
    auto* spinner = new QLabel(pill);
    spinner->setObjectName(QStringLiteral("LoadingText"));
    spinner->setAlignment(Qt::AlignCenter);
    new SetLanguage(spinner, QStringLiteral("Loading…"), QStringLiteral("載入中…"),
                    QStringLiteral("载入中…"));
    auto* percent = new QLabel(pill);
    percent->setObjectName(QStringLiteral("percentTxt"));
    percent->setAlignment(Qt::AlignCenter);
    percent->hide(); // shown with the first figure
    pillCol->addWidget(spinner);
    pillCol->addWidget(percent);
    col->addWidget(pill, 0, Qt::AlignHCenter);

    auto* pop = new QWidget(view);
    pop->setObjectName(QStringLiteral("PopOut"));
    pop->setProperty("role", "card");
    pop->setAttribute(Qt::WA_StyledBackground);
    auto* popCol = new QVBoxLayout(pop);
    auto* msg = new QLabel(pop);
    msg->setWordWrap(true);
    msg->setAlignment(Qt::AlignCenter);
    new SetLanguage(
        msg,
        QStringLiteral("The server is not answering. Please check your network and try again."),
        QStringLiteral("伺服器沒有回應，請檢查網路後再試一次。"),
        QStringLiteral("服务器没有响应，请检查网络后再试一次。"));
    auto* close = new QPushButton(pop);
    close->setObjectName(QStringLiteral("PopOutClose"));
    new SetLanguage(close, QStringLiteral("OK"), QStringLiteral("確定"), QStringLiteral("确定"));
    // Hiding the view resets the controller through its event filter. The notice keeps a hidden
    // flag of its own, so it is hidden as well, or the next wait would open with it.
    QObject::connect(close, &QPushButton::clicked, view, [view, pop] {
        pop->hide();
        view->hide();
    });
    popCol->addWidget(msg);
    popCol->addWidget(close);
    pop->hide();
    col->addWidget(pop);
    col->addStretch();
    // Hidden before the controller is made, so its constructor starts no watch and timing waits
    // for the first show.
    view->hide();
    return new LoadingStatus(view, pop, percent);
}

} // namespace zuvo
