/*
 * Keeps secrets in the desktop keyring by turning QtKeychain's asynchronous jobs into calls that
 * wait. Each operation first asks available(), which probes the keyring once, then builds a job
 * and hands it to Run(). Run() waits in a nested event loop until the job finishes or time runs
 * out, and ResultOf() folds the library's errors into the store's own results.
 */
#include "platform/secretstore/keychain_secret_store.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace qbk::platform {

namespace {

using Result = SecretStore::Result;

Result ResultOf(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError: return Result::Ok;
        case QKeychain::EntryNotFound: return Result::NotFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied: return Result::Unavailable;
        default: return Result::Failed;
    }
}

// Runs a job to its end, waiting at most `timeoutMs`, and returns its outcome. The job deletes
// itself when it finishes, also after a time-out.
struct Outcome {
    // This default is also the answer after a time-out.
    Result result = Result::Unavailable;
    QString secret;
};

Outcome Run(QKeychain::Job* job, int timeoutMs) {
    // Shared with the handler below, because a job that outlasts the time-out finishes when this
    // call's locals are gone; loopPtr is null by then.
    auto outcome = std::make_shared<Outcome>();
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    QPointer<QEventLoop> loopPtr(&loop);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);   // never clear text
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, done, loopPtr](QKeychain::Job* j) {
        outcome->result = ResultOf(j->error());
        if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j); r && j->error() == QKeychain::NoError)
            outcome->secret = r->textData();
        *done = true;
        if (loopPtr) loopPtr->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(), when quit() has no running loop to stop; waiting then would
    // last the whole time-out. Leaving out user input keeps a click from starting another request
    // meanwhile.
    if (!*done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!*done) return Outcome{};   // no answer in time: treat the keyring as missing
    return *outcome;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

bool KeychainSecretStore::available() {
    if (!available_) {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(QStringLiteral("availability probe"));
        const Result r = Run(job, timeoutMs_).result;
        // NotFound proves that a keyring answered. Any other outcome, a time-out included, is
        // remembered as well, and this object then refuses later requests.
        available_ = (r == Result::Ok || r == Result::NotFound);
    }
    return *available_;
}

SecretStore::Result KeychainSecretStore::read(const QString& key, QString& secret) {
    if (!available()) return Result::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    Outcome o = Run(job, timeoutMs_);
    // secret keeps its old content unless the read succeeds.
    if (o.result == Result::Ok) secret = o.secret;
    return o.result;
}

SecretStore::Result KeychainSecretStore::write(const QString& key, const QString& secret) {
    if (!available()) return Result::Unavailable;
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(secret);
    return Run(job, timeoutMs_).result;
}

SecretStore::Result KeychainSecretStore::remove(const QString& key) {
    if (!available()) return Result::Unavailable;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    return Run(job, timeoutMs_).result;
}

}  // namespace qbk::platform
