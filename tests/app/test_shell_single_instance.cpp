// One Korvalo per session: the first start owns the name, a later start asks
// it to show its window and reports whether it answered; without a bus the
// app runs unguarded.
#include "SingleInstance.h"
#include "platform/HandedFile.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

class TestShellSingleInstance : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;

private Q_SLOTS:
    void init()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->isRunning());
    }

    void cleanup() { m_bus.reset(); }

    void secondStartActivatesTheFirst()
    {
        SingleInstance first(m_bus->connect());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);

        qputenv("XDG_ACTIVATION_TOKEN", "token-42");
        SingleInstance second(m_bus->connect());
        QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QCOMPARE(second.activationError(), QString());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toMap().value(QStringLiteral("activation-token")).toString(),
                 QStringLiteral("token-42"));

        // A third start is turned away just the same: the name stays with the first.
        SingleInstance third(m_bus->connect());
        QCOMPARE(third.claim(), SingleInstance::Role::Secondary);
        QCOMPARE(activated.size(), 2);
    }

    // A shared week double-clicked while the app runs reaches the running one.
    void secondStartHandsOverItsFile()
    {
        SingleInstance first(m_bus->connect());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QSignalSpy opened(&first, &SingleInstance::openRequested);
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);

        // A UTF-8 name, and one in CP1251 bytes ("класс 7Б") that is no UTF-8.
        const QByteArray utf8 = QStringLiteral("/tmp/класс 7Б #2.korvalo-week.json").toUtf8();
        const QByteArray cp1251 = "/tmp/\xEA\xEB\xE0\xF1\xF1 7\xC1.korvalo-week.json";
        SingleInstance second(m_bus->connect());
        second.setFilesToOpen({utf8, cp1251});
        QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
        QCOMPARE(second.activationError(), QString());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(opened.size(), 1);
        const auto files = opened.at(0).at(0).value<QList<QUrl>>();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].toLocalFile(), QString::fromUtf8(utf8));
        // Arrives as the same bytes, for the file to be opened by them.
        QCOMPARE(HandedFile::nativePath(files[0]), utf8);
        QCOMPARE(HandedFile::nativePath(files[1]), cp1251);
    }

    void nameIsFreedWhenTheFirstEnds()
    {
        QDBusConnection firstBus = m_bus->connect();
        {
            SingleInstance first(firstBus);
            QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        }
        QDBusConnection observer = m_bus->connect();
        QVERIFY(!observer.interface()->isServiceRegistered(SingleInstance::serviceName).value());

        SingleInstance next(m_bus->connect());
        QCOMPARE(next.claim(), SingleInstance::Role::Primary);
    }

    void ownerThatDoesNotAnswerIsReported()
    {
        // Something holds the name but serves no Activate (a hung or foreign
        // process): the later start must not claim it was handed over.
        QDBusConnection squatter = m_bus->connect();
        QVERIFY(squatter.registerService(SingleInstance::serviceName));

        SingleInstance later(m_bus->connect());
        QCOMPARE(later.claim(1000), SingleInstance::Role::Secondary);
        QVERIFY(!later.activationError().isEmpty());
    }

    void withoutABusTheAppRunsUnguarded()
    {
        const QDBusConnection none
            = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
        SingleInstance instance(none);
        QCOMPARE(instance.claim(), SingleInstance::Role::Unguarded);
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    }
};

QTEST_GUILESS_MAIN(TestShellSingleInstance)
#include "test_shell_single_instance.moc"
