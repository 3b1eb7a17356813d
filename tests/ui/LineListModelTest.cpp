// The list model over a LineList, and how a line's bytes become the characters shown.
#include "LineListModel.h"
#include "LineText.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kelvane;
using namespace kelvane::ui;

// Checks two things apart: that DisplayText turns a line's raw bytes into the expected characters,
// and that a LineListModel keeps its row count in step with a LineList changed behind it. The
// model learns of changes only when told, so the list is altered first, then SyncAdded announces
// new rows or Reset starts afresh after a clear.
class TestLineListModel : public QObject {
    Q_OBJECT

private slots:
    void bytesShowAsUtf8OrWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("begin") << QStringLiteral("begin");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC")
                               << QStringLiteral("café €");
        QTest::newRow("1252 letters") << QByteArray("caf\xE9") << QStringLiteral("café");
        QTest::newRow("1252 high range")
            << QByteArray("\x80\x85\x99\x9F") << QStringLiteral("€…™Ÿ");
        // Bytes without a Windows-1252 character become the code point of the same value, 0x81
        // giving U+0081, so none is dropped.
        QTest::newRow("1252 undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                              << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        // Decoded loosely, C0 AF would give "/"; strict UTF-8 forbids the longer form, so each
        // byte is shown by itself.
        QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
        QTest::newRow("utf-8 surrogate")
            << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
        QTest::newRow("truncated utf-8") << QByteArray("a\xE2\x82") << QStringLiteral("aâ‚");
        // These four bytes would decode to U+110000, one past the last code point.
        QTest::newRow("past U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("ô\u0090€€");
        QTest::newRow("4-byte utf-8")
            << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    }

    void bytesShowAsUtf8OrWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(DisplayText(std::string_view(bytes.constData(), bytes.size())), shown);
    }

    void followsTheListThroughAddsAndResets() {
        LineList lines;
        LineListModel model(lines);
        // Checks the model's consistency whenever it signals a change, and reports a breach as a
        // failure of this test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        // The list changes first; the model shows no row the view was not told of.
        lines.Add("b");
        lines.Add("a");
        QCOMPARE(model.rowCount(), 0);
        model.SyncAdded();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("a"));

        lines.Clear();
        // Between Clear and Reset the model has not yet been told that the rows are gone, so
        // asking for one must give no data rather than read past the list's end.
        QVERIFY(!model.index(1, 0).data().isValid());
        model.Reset();
        QCOMPARE(model.rowCount(), 0);

        lines.SetSorted(true);
        lines.Add("zeta");
        lines.Add("alpha");
        model.SyncAdded();
        // Created after the first sync, so it counts only what adding "beta" causes: alpha, zeta
        // becomes alpha, beta, zeta.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        lines.Add("beta");
        model.SyncAdded();
        QCOMPARE(model.rowCount(), 3);
        // The new entry landed in the middle: the rows above the new end changed as well.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("beta"));
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("zeta"));
    }
};

QTEST_MAIN(TestLineListModel)
#include "LineListModelTest.moc"
