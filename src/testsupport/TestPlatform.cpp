/*
 * Puts the screen side on top of the core fakes: the constructor fills in and installs the
 * services before the screen host is shown, and find() lets tests reach widgets by path.
 */
#include "TestPlatform.h"

namespace zuvo {

TestPlatform::TestPlatform(bool withSession) : CoreTestPlatform(withSession) {
    screens = std::make_unique<ScreenHost>();
    Platform p = services();
    p.gallery = &gallery;
    p.media = &media;
    p.screens = screens.get();
    installPlatform(p);
    screens->show();
}

TestPlatform::~TestPlatform() {
    // The base class is destroyed after this body, so the screens go while its fakes still exist.
    screens.reset();
}

QWidget* TestPlatform::find(const QString& path) const {
    QObject* node = screens.get();
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        QObject* next = nullptr;
        if (isIndex) {
            // A position among the direct widget children (rows of a list).
            int i = 0;
            for (QObject* c : node->children())
                if (c->isWidgetType() && i++ == index) {
                    next = c;
                    break;
                }
        } else {
            // A name matches at any depth below the node, while an index counts direct children
            // only.
            next = node->findChild<QObject*>(part);
        }
        if (!next) return nullptr;
        node = next;
    }
    return qobject_cast<QWidget*>(node);
}

} // namespace zuvo
