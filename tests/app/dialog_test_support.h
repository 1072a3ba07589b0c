// Helpers of the list window and dialog tests: a settings file in a scratch folder that counts
// the writes made to it, wave and MIDI files to queue, and answers to the modal dialogs and
// message boxes the code under test opens.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversion/settings_store.h"
#include "joblist/qt_settings_store.h"

namespace pitchloom::test {

// The settings in an INI file of a scratch folder; counts every write.
class ScratchSettings final : public SettingsStore {
  public:
    ScratchSettings() : m_store(m_dir.filePath(QStringLiteral("settings.ini"))) {}

    int GetInt(const char* section, const char* key, int fallback) override {
        return m_store.GetInt(section, key, fallback);
    }
    std::string GetText(const char* section, const char* key,
                        const std::string& fallback) override {
        return m_store.GetText(section, key, fallback);
    }
    bool WriteInt(const char* section, const char* key, int value) override {
        ++m_writes;
        return m_store.WriteInt(section, key, value);
    }
    bool WriteText(const char* section, const char* key, const std::string& value) override {
        ++m_writes;
        return m_store.WriteText(section, key, value);
    }

    int writes() const { return m_writes; }
    // A folder beside the settings for the test's files, ending in "/".
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }

  private:
    QTemporaryDir m_dir;
    QtSettingsStore m_store;
    int m_writes = 0;
};

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Answers the modal windows the code under test opens, in order: each handler gets the modal
// widget and must close it. Polls from inside the modal's own event loop, so nothing blocks; a
// modal beyond the handlers is rejected (and counted), so a test fails instead of hanging.
class ModalAnswers {
  public:
    using Handler = std::function<void(QWidget*)>;

    ModalAnswers() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
    }
    ~ModalAnswers() { m_timer.stop(); }

    void Then(Handler handler) {
        m_handlers.push_back(std::move(handler));
        m_timer.start();
    }
    int answered() const { return m_answered; }
    // Every handler ran and no other modal came.
    bool allAnswered() const {
        return m_answered == static_cast<int>(m_handlers.size()) && m_unexpected == 0;
    }
    int unexpected() const { return m_unexpected; }

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal->property(kAnswered).toBool()) {
            return;
        }
        modal->setProperty(kAnswered, true);
        if (m_answered == static_cast<int>(m_handlers.size())) {
            ++m_unexpected;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
            return;
        }
        const Handler handler = m_handlers[m_answered++];
        handler(modal);
    }

    QTimer m_timer;
    std::vector<Handler> m_handlers;
    int m_answered = 0;
    int m_unexpected = 0;
    static constexpr char kAnswered[] = "answeredByTest";
};

// A handler that records a message box's text and presses its OK button.
inline ModalAnswers::Handler AcknowledgeMessage(QString* text) {
    return [text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box != nullptr, "a message box was expected");
        *text = box->text();
        box->done(QMessageBox::Ok);
    };
}

}  // namespace pitchloom::test
