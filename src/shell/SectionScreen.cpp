/*
 * Builds the frame that section screens share and refits it when the root is resized or the menu
 * bar comes and goes. buildSectionScreen makes the parts and gives a copy of their pointers to a
 * FrameFitter. Callers then fill the content area, add a header if they want one, and call
 * openMenu last.
 */
#include "SectionScreen.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "platform/Screens.h"
#include <QEvent>
#include <QVBoxLayout>

namespace zuvo {

namespace {
// Keeps the content, the bar and the overlays fitted to the screen as it is resized.
class FrameFitter : public QObject {
  public:
    // The root is the parent, so the fitter lives as long as the screen and is deleted with it.
    FrameFitter(QWidget* root, SectionScreen frame) : QObject(root), m_f(frame) {
        root->installEventFilter(this);
        frame.menu->BG->installEventFilter(this); // a screen may hide the bar (a detail page)
    }
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        if (t == QEvent::Resize || t == QEvent::Show || t == QEvent::ShowToParent ||
            t == QEvent::HideToParent)
            fit();
        return false;
    }
    void fit() {
        QWidget* r = m_f.root;
        m_f.menu->ChangeView();
        // A hidden bar leaves its height to the content: a root 1000 high with a bar of 120 gives
        // 880, or 1000 without the bar. isHidden() looks at the bar's own state, so the bar counts
        // even before its screen is shown.
        const int bar = m_f.menu->BG->isHidden() ? 0 : m_f.menu->BG->height();
        m_f.content->setGeometry(0, 0, r->width(), r->height() - bar);
        // The overlays stay above the bar and its badge.
        if (m_f.wait && m_f.wait->view()) {
            m_f.wait->view()->setGeometry(r->rect());
            m_f.wait->view()->raise();
        }
        m_f.menu->NoRightPrompt->setGeometry(r->rect());
        m_f.menu->NoRightPrompt->raise();
    }

  private:
    SectionScreen m_f;
};
} // namespace

QWidget* buildScreenRoot(const QString& name, QWidget* parent) {
    auto* root = new QWidget(parent);
    root->setObjectName(name);
    root->setProperty("role", "screen");
    root->setAttribute(Qt::WA_StyledBackground);
    root->resize(CanvasWidth, CanvasHeight);
    return root;
}

SectionScreen buildSectionScreen(const QString& name, Btn tab, QWidget* parent) {
    SectionScreen f;
    f.root = buildScreenRoot(name, parent);
    f.content = new QWidget(f.root);
    f.content->setObjectName(name + QStringLiteral("_Content"));
    f.menu = new GoSenceTool(f.root, tab);
    f.wait = makeWaitView(f.root, QStringLiteral("Loading"));
    auto* fitter = new FrameFitter(f.root, f);
    fitter->fit();
    return f;
}

void prepareView(QWidget* view) {
    for (QWidget* w : view->findChildren<QWidget*>())
        if (w->property("role").isValid()) w->setAttribute(Qt::WA_StyledBackground);
    attachLocalisers(view);
}

void fillContent(const SectionScreen& frame, QWidget* view) {
    auto* box = new QVBoxLayout(frame.content);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view);
}

ScreenHeader* addHeader(const SectionScreen& frame) {
    auto* header = new ScreenHeader(frame.content);
    // Index 0 places the header above the view from fillContent. Without a box layout the header
    // is still created, but nothing positions it.
    if (auto* box = qobject_cast<QBoxLayout*>(frame.content->layout()))
        box->insertWidget(0, header);
    return header;
}

// Each raise() goes on top of the one before, so the final order is bar, wait view, then the
// prompt.
void openMenu(const SectionScreen& f) {
    f.menu->BG->raise();
    f.menu->Open();
    if (f.wait) f.wait->view()->raise();
    f.menu->NoRightPrompt->raise();
}

} // namespace zuvo
