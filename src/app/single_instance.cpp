/*
 * Keeps one running copy per user through a named local socket. Claim either finds a live server,
 * meaning another copy runs, or removes a stale socket and listens. A later copy's HandOver sends
 * its file list as a QDataStream-serialized QStringList. AcceptConnection reads that list and
 * emits it as activationRequested.
 */
#include "app/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace pitchloom {

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr char kSocketName[] = "tonquill-pitchloom.socket";

// Any server that answers within two seconds means a live copy holds the name.
bool CanConnect(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(kConnectTimeoutMs);
}

}  // namespace

QString SingleInstance::DefaultServerName() {
    // The runtime folder belongs to the user alone, so no other user can take the name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QLatin1Char('/') + QString::fromLatin1(kSocketName);
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_name(std::move(serverName)) {
    // Limits access to the socket to the current user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnection);
}

bool SingleInstance::Claim() {
    // The lock file serializes the probe, removal and listen across copies started together. It is
    // released when lock leaves scope.
    QLockFile lock(m_name + QStringLiteral(".lock"));
    lock.lock();
    if (CanConnect(m_name)) return false;
    // Nobody answers: whatever socket file is there was left by a copy that ended abnormally.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

bool SingleInstance::HandOver(const QStringList& files) {
    QStringList absolute;
    // Paths are made absolute because the receiving copy resolves them against its own working
    // directory.
    for (const QString& file : files) absolute << QFileInfo(file).absoluteFilePath();
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << absolute;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    // Waits for the server to disconnect, which it does after reading the list.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return sent;
}

void SingleInstance::AcceptConnection() {
    // Drains every pending connection. Each socket deletes itself once disconnected.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            // The transaction rolls back a partial read, so a list that arrives over several
            // readyRead signals is parsed only once it is complete.
            in.startTransaction();
            QStringList files;
            in >> files;
            if (!in.commitTransaction()) return;  // the rest is still on its way
            emit activationRequested(files);
            socket->disconnectFromServer();
        });
    }
}

}  // namespace pitchloom
