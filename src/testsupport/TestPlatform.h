#pragma once
// Installs a complete fake platform for one test: the core fakes (see CoreTestPlatform.h),
// scripted gallery and media, and the real screen host (offscreen). A fresh session object
// comes with it.
#include "CoreTestPlatform.h"
#include "platform/fake/MediaFakes.h"
#include "platform/qt/ScreenHost.h"

namespace zuvo {

class TestPlatform : public CoreTestPlatform {
  public:
    explicit TestPlatform(bool withSession = true);
    ~TestPlatform() override;

    FakeGallery gallery;
    FakeMediaFactory media;
    std::unique_ptr<ScreenHost> screens;

    // The widget named `path` ("Screen/Child/Grandchild" or a plain name) on the current screen.
    QWidget* find(const QString& path) const;
};

} // namespace zuvo
