// Drives the real main window, offscreen unless a platform is chosen, through a whole Open
// and Sort, and through the things a user does with a large sorted unit afterwards.
//
//   kelvane-window-bench sort FILE     Open and Sort of FILE; one line of timings and peak
//                                      memory, for bench/window-vs-cli.sh to set beside
//                                      kelvane-sort's
//   kelvane-window-bench browse FILE   milliseconds per scroll, per index browse, and for the
//                                      unit viewer on a copy of FILE made to fail the check
//
// Every modal dialog is answered at once through the window's seam: the open dialog with
// FILE, each message box with OK.
#include "Dialogs.h"
#include "LineListView.h"
#include "fmKelvane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using kelvane::ui::LineListView;
using kelvane::ui::ModalSeam;
using kelvane::ui::TfrmKelvane;

namespace {

constexpr int kSamples = 100;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// Stands in for the user at the modal dialogs: picks the file, reads and closes each box.
struct Answers {
    QString file;
    QStringList titles;
    QStringList texts;
    /// When the last message box was closed.
    QElapsedTimer sinceBox;

    void Install() {
        ModalSeam::SetHandler([this](QDialog& dialog) {
            if (auto* open = qobject_cast<QFileDialog*>(&dialog)) {
                open->selectFile(file);
                return int(QDialog::Accepted);
            }
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                titles.append(box->windowTitle());
                texts.append(box->text());
            }
            sinceBox.start();
            return int(QMessageBox::Ok);
        });
    }
};

/// Lets queued layout and paint events run, then paints the whole window at once, so that
/// a timing includes what the user waits for before the screen shows the result.
void Settle(TfrmKelvane& window) {
    QCoreApplication::processEvents();
    window.repaint();
}

struct OpenSortTimes {
    double open = 0;
    double sort = 0;
};

OpenSortTimes OpenAndSort(TfrmKelvane& window, Answers& answers, const QString& file) {
    answers.file = file;
    answers.titles.clear();
    answers.texts.clear();
    QElapsedTimer timer;
    timer.start();
    window.Open1Click();
    Settle(window);
    const double open = Milliseconds(timer);
    window.Sort1Click();
    Settle(window);
    return {open, Milliseconds(timer) - open};
}

QString Outcome(const Answers& answers) {
    if (answers.titles.isEmpty()) {
        return QStringLiteral("none");
    }
    if (answers.titles.last() == QLatin1String("Information") ||
        answers.titles.last() == QLatin1String("Error")) {
        return answers.titles.last();
    }
    return QStringLiteral("failure:") + answers.texts.last().simplified();
}

int EntryField(const LineListView& index, int row, int field) {
    const QString entry = index.model()->index(row, 0).data().toString();
    return entry.section(QLatin1Char(' '), field - 1, field - 1, QString::SectionSkipEmpty).toInt();
}

/// The user picks an index entry with the mouse; it is scrolled into view beforehand.
void ClickEntry(LineListView& index, int row) {
    const QModelIndex target = index.model()->index(row, 0);
    QTest::mouseClick(index.viewport(), Qt::LeftButton, {}, index.visualRect(target).center());
}

void ShowEntry(TfrmKelvane& window, int row) {
    window.ListBox2->scrollTo(window.ListBox2->model()->index(row, 0),
                              QAbstractItemView::PositionAtCenter);
    Settle(window);
}

struct Series {
    const char* name;
    std::vector<double> samples;

    void Print() const {
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.empty() ? 0 : sorted[(sorted.size() - 1) / 2];
        const double worst = sorted.empty() ? 0 : sorted.back();
        std::printf("%-34s %5zu  median %8.2f ms  max %8.2f ms\n", name, samples.size(), median,
                    worst);
    }
};

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "kelvane-window-bench: %s\n", what);
        std::exit(2);
    }
}

Series Scrolls(TfrmKelvane& window, LineListView& list, const char* name, std::mt19937& random) {
    Series series{name, {}};
    const int rows = list.model()->rowCount();
    std::uniform_int_distribution<int> pick(0, std::max(rows - 1, 0));
    for (int i = 0; i < kSamples; ++i) {
        const int row = pick(random);
        QElapsedTimer timer;
        timer.start();
        list.SetTopRow(row);
        Settle(window);
        series.samples.push_back(Milliseconds(timer));
        // Near the end the list stops where the last row reaches the bottom.
        Check(list.TopRow() == row || (list.TopRow() < row && list.TopRow() > rows - 20),
              "a scroll did not reach its row");
    }
    return series;
}

/// Clicks random index entries and checks that both lists moved to the entry's lines.
Series Browses(TfrmKelvane& window, const char* name, std::mt19937& random) {
    Series series{name, {}};
    LineListView& index = *window.ListBox2;
    std::uniform_int_distribution<int> pick(0, index.model()->rowCount() - 1);
    for (int i = 0; i < kSamples; ++i) {
        int row = pick(random);
        if (row == index.SelectedRow()) {
            row = row > 0 ? row - 1 : row + 1; // a click on the selected row changes nothing
        }
        ShowEntry(window, row);
        QElapsedTimer timer;
        timer.start();
        ClickEntry(index, row);
        Settle(window);
        series.samples.push_back(Milliseconds(timer));
        Check(window.ListBox1->SelectedRow() == EntryField(index, row, 4),
              "an index click did not select the unit's source line");
        Check(window.ListBox3->SelectedRow() == EntryField(index, row, 6),
              "an index click did not select the unit's sorted line");
    }
    return series;
}

Series ArrowBrowses(TfrmKelvane& window, const char* name) {
    Series series{name, {}};
    LineListView& index = *window.ListBox2;
    ShowEntry(window, index.model()->rowCount() / 2);
    ClickEntry(index, index.model()->rowCount() / 2);
    for (int i = 0; i < kSamples; ++i) {
        const int before = index.SelectedRow();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&index, Qt::Key_Down);
        Settle(window);
        series.samples.push_back(Milliseconds(timer));
        Check(index.SelectedRow() == before + 1, "the down arrow did not browse");
    }
    return series;
}

/// The entry whose source lines run longest: the most the unit viewer is asked to show.
int LongestEntry(const LineListView& index) {
    int longest = 0;
    int span = -1;
    for (int row = 0; row < index.model()->rowCount(); ++row) {
        const int lines = EntryField(index, row, 5) - EntryField(index, row, 4);
        if (lines > span) {
            span = lines;
            longest = row;
        }
    }
    return longest;
}

std::string_view Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsHeader(std::string_view line) {
    for (const std::string_view keyword :
         {"procedure ", "function ", "constructor ", "destructor "}) {
        if (line.starts_with(keyword)) {
            return true;
        }
    }
    return false;
}

/// A copy of the unit in which two neighbouring code units, neither with a comment above
/// it, lose the blank line between them: the walk up from the second header then passes
/// the first one's header, lines are doubled and the size check fails.
QByteArray FailingVariant(const QByteArray& unit) {
    const std::string_view text(unit.constData(), static_cast<std::size_t>(unit.size()));
    std::size_t at = text.find('\n', text.size() / 2);
    std::size_t blankAt = std::string_view::npos; // the line above, when it is blank
    bool previousStartIsHeader = false;
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const std::size_t start = at + 1;
        at = text.find('\n', start);
        const std::size_t stop = at == std::string_view::npos ? text.size() : at + 1;
        const std::string_view line = text.substr(start, stop - start);
        if (Trimmed(line).empty()) {
            blankAt = start;
            continue;
        }
        const bool unitStart =
            blankAt != std::string_view::npos && line.front() != ' ' && Trimmed(line) != "end.";
        if (unitStart && IsHeader(line) && previousStartIsHeader) {
            const std::size_t blankEnd = start;
            QByteArray changed = unit.left(static_cast<qsizetype>(blankAt));
            changed += unit.mid(static_cast<qsizetype>(blankEnd));
            return changed;
        }
        if (unitStart) {
            previousStartIsHeader = IsHeader(line);
        }
        blankAt = std::string_view::npos;
    }
    return {};
}

int RunSort(TfrmKelvane& window, Answers& answers, const QString& file) {
    const OpenSortTimes times = OpenAndSort(window, answers, file);
    std::printf("open_ms=%.1f sort_ms=%.1f total_ms=%.1f peak_kb=%ld outcome=%s\n", times.open,
                times.sort, times.open + times.sort, PeakKilobytes(), qPrintable(Outcome(answers)));
    return Outcome(answers) == QLatin1String("Information") ? 0 : 1;
}

int RunBrowse(TfrmKelvane& window, Answers& answers, const QString& file) {
    std::mt19937 random(20240611);
    const OpenSortTimes times = OpenAndSort(window, answers, file);
    Check(Outcome(answers) == QLatin1String("Information"), "the unit did not sort");
    std::printf("%s: %d lines, %d code units; open %.1f ms, sort %.1f ms\n\n", qPrintable(file),
                window.ListBox1->model()->rowCount(), window.ListBox2->model()->rowCount(),
                times.open, times.sort);

    Scrolls(window, *window.ListBox1, "scroll source list, random row", random).Print();
    Scrolls(window, *window.ListBox2, "scroll index list, random row", random).Print();
    Scrolls(window, *window.ListBox3, "scroll sorted list, random row", random).Print();
    Browses(window, "browse index entry (click)", random).Print();
    ArrowBrowses(window, "browse index entry (down arrow)").Print();

    QFile input(file);
    Check(input.open(QIODevice::ReadOnly), "cannot read the unit");
    const QByteArray failing = FailingVariant(input.readAll());
    Check(!failing.isEmpty(), "no place found to make the unit fail its check");
    QTemporaryDir folder;
    const QString failingFile = folder.filePath(QStringLiteral("Failing.pas"));
    QFile output(failingFile);
    Check(output.open(QIODevice::WriteOnly) && output.write(failing) == failing.size(),
          "cannot write the failing unit");
    output.close();

    const OpenSortTimes failed = OpenAndSort(window, answers, failingFile);
    Check(Outcome(answers) == QLatin1String("Error"), "the changed unit did not fail its check");
    Check(window.Memo1->isVisible(), "the unit viewer is not showing");
    std::printf("\nfailing copy: open %.1f ms, sort %.1f ms\n", failed.open, failed.sort);
    Series viewer{"error box closed -> viewer shown", {Milliseconds(answers.sinceBox)}};
    viewer.Print();

    Browses(window, "browse into the unit viewer", random).Print();
    const int longest = LongestEntry(*window.ListBox2);
    Series longestSeries{"browse longest unit into the viewer", {}};
    for (int i = 0; i < 5; ++i) {
        const int other = longest > 0 ? longest - 1 : longest + 1;
        ShowEntry(window, other);
        ClickEntry(*window.ListBox2, other);
        ShowEntry(window, longest);
        QElapsedTimer timer;
        timer.start();
        ClickEntry(*window.ListBox2, longest);
        Settle(window);
        longestSeries.samples.push_back(Milliseconds(timer));
    }
    longestSeries.Print();
    std::printf("  (its source lines %d to %d)\n", EntryField(*window.ListBox2, longest, 4),
                EntryField(*window.ListBox2, longest, 5));
    std::printf(
        "\npeak memory %ld KB (two units open one after the other, and the bench's own copies)\n",
        PeakKilobytes());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (arguments.size() != 3 || (mode != QLatin1String("sort") && mode != "browse")) {
        std::fprintf(stderr, "usage: kelvane-window-bench sort|browse FILE\n");
        return 2;
    }
    const QString file = QDir::current().absoluteFilePath(arguments.at(2));

    Answers answers;
    answers.Install();
    TfrmKelvane window;
    window.show();
    Check(QTest::qWaitForWindowExposed(&window), "the window did not come up");
    return mode == QLatin1String("sort") ? RunSort(window, answers, file)
                                         : RunBrowse(window, answers, file);
}
