// A handful of real units from Debian's Free Pascal and Lazarus sources, opened and sorted
// through the real main window, each set beside what kelvane-sort does with the same file:
// the same outcome and message, the same index, the same written bytes, and browsing that
// lands on the index entries' lines.
#include "FindingsPane.h"
#include "LineCheck.h"
#include "LineListView.h"
#include "UiTestSupport.h"
#include "fmKelvane.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvane::ui;
using namespace kelvane::ui::test;

namespace {

enum class Outcome { Written, CheckFailed, Error };

// The one version folder a Debian source package installs below its root, or empty.
QString VersionFolder(const QString& root) {
    const QStringList versions = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return versions.size() == 1 ? QDir(root).filePath(versions.first()) : QString();
}

struct CommandLineRun {
    int exitCode = -1;
    QString message;          // standard error: the outcome or the engine's message
    int findings = 0;         // standard error: warnings or notes after the message
    QStringList indexEntries; // standard output of --index
};

CommandLineRun RunKelvaneSort(const QString& path) {
    QProcess process;
    process.start(QStringLiteral(KELVANE_SORT_PATH), {QStringLiteral("--index"), path});
    CommandLineRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    QStringList message;
    const QString findingAt = path + QLatin1Char(':');
    for (const QString& line : QString::fromUtf8(process.readAllStandardError())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(findingAt) && (line.contains(QLatin1String(": warning: ")) ||
                                           line.contains(QLatin1String(": note: ")))) {
            ++run.findings;
        } else {
            message.append(line);
        }
    }
    run.message = message.join(QLatin1Char('\n'));
    const QString entries = QString::fromUtf8(process.readAllStandardOutput());
    run.indexEntries = entries.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QStringList Rows(const LineListView* list) {
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        rows.append(list->model()->index(row, 0).data().toString());
    }
    return rows;
}

int Field(const QString& entry, int field) {
    return entry.section(QLatin1Char(' '), field - 1, field - 1).toInt();
}

} // namespace

class TestRealUnitsWindow : public QObject {
    Q_OBJECT

private slots:
    void sortsLikeTheCommandLine_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("outcome");
        const QString fpc = QStringLiteral("/usr/share/fpcsrc");
        const QString lazarus = QStringLiteral("/usr/lib/lazarus");
        const auto row = [](const char* name, const QString& root, const char* unit,
                            Outcome outcome) {
            QTest::newRow(name) << root << QString::fromLatin1(unit) << int(outcome);
        };
        // Large and reordered: 1.3 MB, some 950 code units.
        row("virtual trees", lazarus, "components/virtualtreeview/laz.virtualtrees.pas",
            Outcome::Written);
        row("qt5 widgets", lazarus, "lcl/interfaces/qt5/qtwidgets.pas", Outcome::Written);
        // Lines that are not UTF-8 are shown as Windows-1252 and written back unchanged.
        row("cairo bindings, not utf-8", lazarus, "lcl/interfaces/gtk3/gtk3bindings/lazcairo1.pas",
            Outcome::Written);
        row("pas2js tests, check fails", fpc, "packages/pastojs/tests/tcmodules.pas",
            Outcome::CheckFailed);
        row("character, check fails", fpc, "rtl/objpas/character.pas", Outcome::CheckFailed);
        // 4.7 MB of code page tables without an "end." line.
        row("cp936, no end line", fpc, "packages/rtl-unicode/src/inc/cp936.pas", Outcome::Error);
        row("core audio, walk past line 0", fpc,
            "packages/cocoaint/src/DefinedClassesCoreAudio.pas", Outcome::Error);
        row("project groups, empty field", lazarus, "components/projectgroups/prjgrpoptionsfrm.pas",
            Outcome::Error);
    }

    void sortsLikeTheCommandLine() {
        QFETCH(QString, root);
        QFETCH(QString, unit);
        QFETCH(int, outcome);
        const QString version = VersionFolder(root);
        if (version.isEmpty()) {
            QSKIP(qPrintable(root + QStringLiteral(" is not installed (Debian's fpc-source and "
                                                   "lazarus-src packages)")));
        }
        const QString original = QDir(version).filePath(unit);
        if (!QFile::exists(original)) {
            QSKIP(qPrintable(original + QStringLiteral(" is not in this version")));
        }

        // Each program works on a copy of its own: nothing is ever written below /usr.
        QTemporaryDir cliFolder;
        QTemporaryDir windowFolder;
        QVERIFY(cliFolder.isValid() && windowFolder.isValid());
        const QString name = QFileInfo(original).fileName();
        const QString cliCopy = cliFolder.filePath(name);
        const QString windowCopy = windowFolder.filePath(name);
        QVERIFY(QFile::copy(original, cliCopy));
        QVERIFY(QFile::copy(original, windowCopy));
        const QByteArray input = ReadFile(original);

        const CommandLineRun cli = RunKelvaneSort(cliCopy);
        QCOMPARE(cli.exitCode, outcome);

        DialogRecorder dialogs;
        TfrmKelvane window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dialogs.openAnswers.append(windowCopy);
        window.Open1Click();
        window.Sort1Click();

        const std::vector<std::string_view> lines =
            kelvane::check::SplitLines({input.constData(), std::size_t(input.size())});
        QCOMPARE(window.Label1->text(),
                 QStringLiteral("Pre-sorted line count - %1").arg(lines.size()));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        const QList<ShownDialog> boxes = dialogs.MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        const ShownDialog& box = boxes.first();
        const QString sortedPath = windowCopy + QStringLiteral(" - sorted");

        // The window tells of as many warnings or notes as kelvane-sort prints.
        QCOMPARE(window.Findings->isHidden(), cli.findings == 0);
        QCOMPARE(window.Findings->RowCount(), cli.findings);
        // Warnings of a written file come with the choice of the safe Sort.
        const bool safeChoice = Outcome(outcome) == Outcome::Written && cli.findings > 0;
        QCOMPARE(!window.Findings->SafeSortButton->isHidden(), safeChoice);

        switch (Outcome(outcome)) {
        case Outcome::Written: {
            QCOMPARE(box.title, QStringLiteral("Information"));
            QCOMPARE(box.text, QString(cli.message).replace(cliCopy, windowCopy));
            const QByteArray written = ReadFile(sortedPath);
            QCOMPARE(written, ReadFile(cliCopy + QStringLiteral(" - sorted")));
            const std::string problem = kelvane::check::RearrangementProblem(
                {input.constData(), std::size_t(input.size())},
                {written.constData(), std::size_t(written.size())});
            QVERIFY2(problem.empty(), problem.c_str());
            QVERIFY(window.Memo1->isHidden());
            break;
        }
        case Outcome::CheckFailed:
            QCOMPARE(box.title, QStringLiteral("Error"));
            QCOMPARE(box.icon, QMessageBox::Critical);
            // kelvane-sort names the file before the window's message.
            QCOMPARE(cliCopy + QStringLiteral(": ") + box.text, cli.message);
            QVERIFY(!QFile::exists(sortedPath));
            QVERIFY(!window.Memo1->isHidden());
            QCOMPARE(window.Memo1->toPlainText(), QString());
            break;
        case Outcome::Error: {
            // kelvane-sort names the file before the engine's message; the window's failure
            // box adds a full stop where the message ends in a letter or digit.
            const QString prefix = cliCopy + QStringLiteral(": ");
            QVERIFY2(cli.message.startsWith(prefix), qPrintable(cli.message));
            QString message = cli.message.mid(prefix.size());
            if (message.back() > QLatin1Char('.')) {
                message += QLatin1Char('.');
            }
            QCOMPARE(box.title, ApplicationTitle());
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.text, message);
            QVERIFY(!QFile::exists(sortedPath));
            QVERIFY(window.Memo1->isHidden());
            return; // the index holds what the scan had added; kelvane-sort prints none
        }
        }
        QCOMPARE(QDir(windowFolder.path()).entryList(QDir::Files).size(),
                 Outcome(outcome) == Outcome::Written ? 2 : 1);

        // The same index, and an entry browsed from it lands on its lines in both lists.
        const QStringList entries = Rows(window.ListBox2);
        QCOMPARE(entries, cli.indexEntries);
        QVERIFY(!entries.isEmpty());
        const int middle = int(entries.size() / 2);
        ClickRow(window.ListBox2, middle);
        const QString entry = entries.at(middle);
        QCOMPARE(window.ListBox1->SelectedRow(), Field(entry, 4));
        QCOMPARE(window.ListBox3->SelectedRow(), Field(entry, 6));
        if (!window.Memo1->isHidden()) {
            QStringList shown;
            for (int line = Field(entry, 4); line <= Field(entry, 5); ++line) {
                shown.append(window.ListBox1->model()->index(line, 0).data().toString());
            }
            QCOMPARE(window.Memo1->toPlainText(), shown.join(QLatin1Char('\n')));
        }
    }
};

QTEST_MAIN(TestRealUnitsWindow)
#include "RealUnitsWindowTest.moc"
