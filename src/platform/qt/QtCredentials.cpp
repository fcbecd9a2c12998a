/*
 * Keeps texts under keys in the system's credential store through QtKeychain. Each call creates
 * its own job, starts it and returns at once; the job deletes itself after it has finished. Only a
 * read hands a result back. Failed reads and writes share one helper, which logs the failure and
 * tells the user once.
 */
#include "QtCredentials.h"
#include "QtLog.h"
#include "platform/Log.h"
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace zuvo {

QtCredentials::QtCredentials(const QString& service) : m_service(service) {}

namespace {
// Said once a run: the user would otherwise wonder why the password is asked for every time.
void tellNotRemembered(QKeychain::Job* j) {
    static bool told = false;
    // Logged before the once-only check, so the log holds the error text of later failures too.
    logWarning(QStringLiteral("Credential store unavailable: ") + j->errorString());
    if (told) return;
    told = true;
    QtLog::notice(QStringLiteral("this desktop has no password store (Secret Service), so your "
                                 "password will not be remembered."));
}
} // namespace

void QtCredentials::read(const QString& key, QObject* context,
                         std::function<void(bool, const QString&)> done) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);
    QPointer<QObject> ctx = context;
    QObject::connect(job, &QKeychain::Job::finished, [ctx, done, key](QKeychain::Job* j) {
        // The answer comes after read() has returned, so the context may be gone by then. A null
        // context counts as gone: done is not called.
        if (!ctx) return;
        auto* rj = static_cast<QKeychain::ReadPasswordJob*>(j);
        if (j->error() != QKeychain::NoError) {
            // A key with nothing stored is an ordinary answer: false, without a warning.
            if (j->error() != QKeychain::EntryNotFound) tellNotRemembered(j);
            done(false, {});
            return;
        }
        done(true, rj->textData());
    });
    job->start();
}

void QtCredentials::write(const QString& key, const QString& value) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, [](QKeychain::Job* j) {
        if (j->error() != QKeychain::NoError) tellNotRemembered(j);
    });
    job->start();
}

void QtCredentials::remove(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);
    job->start();
}

} // namespace zuvo
