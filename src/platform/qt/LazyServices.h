#pragma once
// Stand-ins for the services module's adapters (Services.h), installed at start: each one
// loads the module the first time it is needed and from then on hands every call over.
// Requests and credential-store jobs wait until the first frame is drawn (AfterFirstFrame.h),
// then run in the order they were made: loading the TLS back end or opening the store (D-Bus,
// the Secret Service) is not needed to draw the first screen. A player is made at once, from
// the media module, loaded the first time a player is asked for.
#include "Services.h"
#include "platform/Credentials.h"
#include "platform/Media.h"

namespace zuvo {

class LazyServices {
  public:
    // `modulePath`, `mediaModulePath`: the module files; the app's own (next to it), never
    // taken from outside.
    LazyServices(QString modulePath, QString mediaModulePath, ServiceConfig config);
    ~LazyServices();
    LazyServices(const LazyServices&) = delete;
    LazyServices& operator=(const LazyServices&) = delete;
    Http* http() { return &m_http; }
    Credentials* credentials() { return &m_credentials; }
    MediaFactory* media() { return &m_media; }

    // Loads the module now (once); nullptr, with the reason logged, if it cannot be loaded.
    const ServiceSet* load();
    // Loads the media module now (once); a module that cannot be loaded ends the app.
    MediaFactory* loadMedia();

  private:
    class LazyHttp : public Http {
      public:
        explicit LazyHttp(LazyServices& s) : m_s(s) {}
        void send(const Request& request, QObject* context, ReplyHandler done,
                  ProgressHandler uploadProgress) override;
        void stream(const QString& url, qint64 limit, QObject* context,
                    StreamHandlers handlers) override;

      private:
        LazyServices& m_s;
    };
    class LazyCredentials : public Credentials {
      public:
        explicit LazyCredentials(LazyServices& s) : m_s(s) {}
        void read(const QString& key, QObject* context,
                  std::function<void(bool, const QString&)> done) override;
        void write(const QString& key, const QString& value) override;
        void remove(const QString& key) override;

      private:
        LazyServices& m_s;
    };
    class LazyMedia : public MediaFactory {
      public:
        explicit LazyMedia(LazyServices& s) : m_s(s) {}
        SoundPlayer* createSoundPlayer(QObject* parent) override;
        VideoPlayer* createVideoPlayer(QWidget* parent) override;

      private:
        LazyServices& m_s;
    };

    QString m_modulePath;
    QString m_mediaModulePath;
    MediaFactory* m_mediaFactory = nullptr;
    ServiceConfig m_config;
    bool m_tried = false;
    const ServiceSet* m_set = nullptr;
    LazyHttp m_http{*this};
    LazyCredentials m_credentials{*this};
    LazyMedia m_media{*this};
};

} // namespace zuvo
