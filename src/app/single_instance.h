// SingleInstance: one running copy of the program per user.
//
// The first copy listens on a local socket in the user's runtime folder (readable by the user
// alone). A later start finds it there, hands over its wave-file arguments and ends; the first
// copy then comes forward and queues the files. A socket left behind by a copy that crashed is
// replaced. A lock file makes the look-up and the claim one step, so two copies started at the
// same moment cannot both become the first.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace pitchloom {

class SingleInstance final : public QObject {
    Q_OBJECT

  public:
    // The per-user socket the program uses.
    static QString DefaultServerName();

    explicit SingleInstance(QString serverName = DefaultServerName(), QObject* parent = nullptr);

    // True when this is the first copy: it now listens. False when another copy runs.
    bool Claim();
    // Sends the files (made absolute) to the running copy; false when it cannot be reached.
    bool HandOver(const QStringList& files);

    QString serverName() const { return m_name; }

  signals:
    // A later start asked this copy to come forward and to queue these files.
    void activationRequested(const QStringList& files);

  private:
    void AcceptConnection();

    QString m_name;
    QLocalServer m_server;
};

}  // namespace pitchloom
