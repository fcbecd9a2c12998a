#pragma once
// Helpers shared by the shell tests: the shell's screens plus bare section screens standing in
// for the ones other folders build.
#include "app/AppConfig.h"
#include "shell/SectionScreen.h"
#include "shell/ShellScreens.h"
#include "testsupport/TestPlatform.h"
#include <QBuffer>
#include <QImage>

namespace zuvo::testutil {

inline void registerBareSection(Screens& screens, const QString& name, Btn tab) {
    screens.registerScreen(name, [name, tab](QWidget* parent) {
        SectionScreen f = buildSectionScreen(name, tab, parent);
        openMenu(f);
        return f.root;
    });
}

inline void registerShell(TestPlatform& tp) {
    registerShellScreens(*tp.screens);
    registerBareSection(*tp.screens, QStringLiteral("Progress"), Btn::Schedule);
    setPortalBases(QStringLiteral("https://portal.test"), QStringLiteral("https://olt.test"));
}

inline QByteArray pngBytes(QColor colour, int size = 8) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

} // namespace zuvo::testutil
