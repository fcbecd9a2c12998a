// The media module: makes the real players' factory for the app (see Services.h).
#include "QtMedia.h"
#include "Services.h"

extern "C" Q_DECL_EXPORT zuvo::MediaFactory* zuvo_create_media() {
    return new zuvo::QtMediaFactory;
}
