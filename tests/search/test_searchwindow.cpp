/*
 * Drives the student search window through its controls the way a user would. A test writes an
 * archive into a TestFolder, opens TfrmTrovaStudenti or TfrmImportaStudenti with a mode tag, and
 * clicks Cerca to scan; it then reads the list and labels, searches the list with Trova, picks a
 * line with a double click, or prints. PickRecorder stands in for the window that opened the
 * search and records what a pick hands over through takeStudent. Messages and print dialogs go
 * through folder.platform, which keeps them, so tests check its messages, lastKind, lastText and
 * printDialogs, and printToPdf sends a print to a file.
 */
#include "search/tfrmimportastudenti.h"
#include "search/tfrmtrovastudenti.h"

#include "base/forms.h"
#include "base/widgets.h"
#include "archive/studentfiles.h"
#include "searchfixture.h"
#include "testutil.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

using R = StudentRecord;

namespace {

// The order in which Enter moves the focus through the filter fields.
const char *const kFilterOrder[] = {"txtStudente", "txtDataNasc", "txtCittadinanza", "txtLuogoNasc",
                                    "txtCodFisc",  "txtStudio",   "txtCorso",        "txtClasse",
                                    "txtDataEsame", "txtNote"};
// kFrames[i] is the highlight frame of kFilterOrder[i]; the two lists pair up by index, and the
// frame numbers do not follow the field order.
const char *const kFrames[] = {"effCampo01", "effCampo02", "effCampo09", "effCampo10", "effCampo05",
                               "effCampo06", "effCampo07", "effCampo08", "effCampo03", "effCampo04"};

// Stands in for the student window: its controls under their interface names.
// The opener of a search window as the window sees it: what a pick hands
// over is recorded.
struct PickRecorder : QWidget, StudentPickTarget
{
    // Counts calls of takeStudent; it stays 0 when the window hands nothing over.
    int picks = 0;
    StudentRecord record;
    QString position;
    QImage photo;

    void takeStudent(const StudentRecord &picked, qint64 number, const QImage &picture) override
    {
        ++picks;
        record = picked;
        // The record number kept as text, so an empty position shows that nothing was picked.
        position = QString::number(number);
        photo = picture;
    }
};

std::unique_ptr<PickRecorder> makeStudentWindow()
{
    // A fresh recorder with no pick, so every field and the photo start empty.
    return std::make_unique<PickRecorder>();
}

QString ownerText(const PickRecorder *owner, R::Field f)
{
    // Reads a field of the last picked record; it stays empty when nothing was picked.
    return owner->record[f];
}

// Every field distinct, so a field written into the wrong control shows.
StudentRecord fullCard(const QString &tag)
{
    StudentRecord record;
    // Each field gets the tag, a dash and its layout name, so two cards with different tags differ
    // in every field and a value written into the wrong control shows.
    for (int f = 0; f < R::FieldCount; ++f)
        record[R::Field(f)] = tag + QLatin1Char('-') + QString::fromLatin1(R::layout()[f].name);
    // Three fields are given fixed values of their own instead of the tag pattern.
    record[R::Sesso] = QStringLiteral("F");
    record[R::DataNasc] = QStringLiteral("01/02/2003");
    record[R::CodFisc] = QStringLiteral("RSSMRA80A01H501U");
    // As stored: short fields are cut at their capacity.
    return StudentRecord::decode(record.encode());
}

// Finds the row showing a record number; the list is sorted, so the row generally differs from the
// number; -1 when the record is not listed.
int rowOfRecord(const StudentSearchWindow &window, qint64 number)
{
    for (qsizetype i = 0; i < window.results().size(); ++i)
        if (window.results().recordNumber(i) == number)
            return int(i);
    return -1;
}

void doubleClickRow(QWidget *window, int row)
{
    // The control is looked up by its interface name.
    auto *list = window->findChild<QListView *>(QStringLiteral("lstRecords"));
    const QModelIndex index = list->model()->index(row, 0);
    // The view lays its lines out once the event loop runs.
    QTRY_VERIFY(list->visualRect(index).isValid());
    const QRect rect = list->visualRect(index);
    // Lines are wider than the view: click near their start. A real double
    // click is a click followed by the double-click event.
    const QPoint at(rect.left() + 20, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void cercaListsMatchesAndCountsThem();
    void cercaOnMissingArchiveListsNothing();
    void windowReadiedWhileOpenListsOnlyWhatWasFound();
    void pageDownKeepsTheTopLineWhole();
    void cercaFailureKeepsFilterPanel();
    void enterKeyAndFrameHighlight();
    void trovaSelectsLines();
    void doubleClickLoadsEveryField();
    void doubleClickLoadsTheClickedOfTwoIdenticalLines();
    void pickWritesNothingInAnotherMode_data();
    void pickWritesNothingInAnotherMode();
    void pickWithoutSelectionClosesSilently();
    void printedListOverSeveralPages();
    void keyboardOnly();

private:
    // A shown search window with mode "studenti" over the folder's archive.
    std::unique_ptr<TfrmTrovaStudenti> openSearch(TestFolder &folder, PickRecorder *owner)
    {
        // The recorder is passed as both widget arguments, so it receives the pick as well as
        // parenting the window.
        auto window = std::make_unique<TfrmTrovaStudenti>(folder.context, owner, owner);
        // The mode tag studenti is the one under which a pick reaches the recorder;
        // pickWritesNothingInAnotherMode checks the others.
        Forms::setModeTag(window.get(), QStringLiteral("studenti"));
        show(window.get());
        return window;
    }
    static void show(QWidget *window)
    {
        // Activating the window and waiting for it lets the focus checks hold; a failed wait only
        // warns, so those checks then fail on their own.
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("search window not active");
    }
    void cerca(QWidget *window)
    {
        // A full click, press and release, which runs the scan.
        QTest::mouseClick(findControl<QPushButton>(window, QStringLiteral("btnCerca")), Qt::LeftButton);
    }
};

void TestSearchWindow::cercaListsMatchesAndCountsThem()
{
    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder),
                 {card({{R::Studente, "Rossi Mario"}, {R::Corso, "Informatica"}}),
                  card({{R::Studente, "Bianchi Anna"}, {R::Corso, "Informatica"}}),
                  card({{R::Studente, "ROSSINI LUCA"}, {R::Corso, "Disegno"}})});
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    // On opening, the focus is in the first filter field and only the filter panel panAvvio is
    // shown.
    QCOMPARE(QApplication::focusWidget(), findControl<QLineEdit>(window.get(), "txtStudente"));
    QVERIFY(findControl<QWidget>(window.get(), "panAvvio")->isVisible());
    QVERIFY(!findControl<QWidget>(window.get(), "panContainer")->isVisible());

    QTest::keyClicks(findControl<QLineEdit>(window.get(), "txtStudente"), "ross");
    // A filter of blanks only takes no part in the search.
    findControl<QLineEdit>(window.get(), "txtNote")->setText("   ");
    auto *cercaButton = findControl<QPushButton>(window.get(), "btnCerca");
    auto *wait = findControl<QLabel>(window.get(), "lblAttendere");
    QVERIFY(!wait->isVisible());
    // Holding the button down shows the please-wait line before any scan; releasing it runs the
    // scan.
    QTest::mousePress(cercaButton, Qt::LeftButton);
    QVERIFY(wait->isVisible());
    QTest::mouseRelease(cercaButton, Qt::LeftButton);

    // After a scan the result panel replaces the filter panel and the please-wait line is gone.
    QVERIFY(!findControl<QWidget>(window.get(), "panAvvio")->isVisible());
    QVERIFY(findControl<QWidget>(window.get(), "panContainer")->isVisible());
    QVERIFY(!wait->isVisible());
    QCOMPARE(findControl<QLabel>(window.get(), "lblConta")->text(), QStringLiteral("1"));
    // Two cards match ross with case ignored, and lblTrovate shows the count line.
    QCOMPARE(findControl<QLabel>(window.get(), "lblTrovate")->text(),
             QStringLiteral("Il presente riepilogo contiene 2 schede"));
    // After a scan the focus moves to the Trova field.
    QCOMPARE(QApplication::focusWidget(), findControl<QLineEdit>(window.get(), "txtTrova"));

    auto *list = findControl<QListView>(window.get(), "lstRecords");
    QCOMPARE(list->model()->rowCount(), 2);
    QVERIFY(list->model()->index(0, 0).data().toString().startsWith("Rossi Mario   "));
    QVERIFY(list->model()->index(1, 0).data().toString().startsWith("ROSSINI LUCA  "));
    // Each line reports the same fixed width hint and a fixed-pitch font, so the padded columns
    // line up from line to line.
    QCOMPARE(list->model()->index(0, 0).data(Qt::SizeHintRole).toSize().width(), 1600);
    QVERIFY(QFontInfo(list->model()->index(0, 0).data(Qt::FontRole).value<QFont>()).fixedPitch());
}

void TestSearchWindow::windowReadiedWhileOpenListsOnlyWhatWasFound()
{
    // Left open a moment, the window readies its result list for as many
    // lines as the archive holds; the list then shows only what a search
    // found, and nothing was made in a folder without an archive.
    TestFolder empty;
    const QString missing = StudentFiles::archivePath(empty.context.folder);
    auto owner = makeStudentWindow();
    {
        auto window = openSearch(empty, owner.get());
        // The pause lets the window ready its list; no archive may be made by that, unlike a scan,
        // which creates one.
        QTest::qWait(400);
        QVERIFY(!QFileInfo::exists(missing));
    }

    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder),
                 {card({{R::Studente, "Rossi Mario"}}), card({{R::Studente, "Bianchi Anna"}}),
                  card({{R::Studente, "ROSSINI LUCA"}}), card({{R::Studente, "Verdi Carla"}})});
    auto window = openSearch(folder, owner.get());
    QTest::qWait(400);
    QVERIFY(!findControl<QWidget>(window.get(), "panContainer")->isVisible());
    // Readying the list adds no lines: the list stays empty until a scan.
    QVERIFY(window->results().isEmpty());
    QTest::keyClicks(findControl<QLineEdit>(window.get(), "txtStudente"), "ross");
    cerca(window.get());
    auto *list = findControl<QListView>(window.get(), "lstRecords");
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 2);
    QVERIFY(list->model()->index(0, 0).data().toString().startsWith("Rossi Mario   "));
    QVERIFY(list->model()->index(1, 0).data().toString().startsWith("ROSSINI LUCA  "));
    QCOMPARE(findControl<QLabel>(window.get(), "lblTrovate")->text(),
             QStringLiteral("Il presente riepilogo contiene 2 schede"));
    // What the list paints is the two lines and nothing under them.
    QCOMPARE(list->indexAt(QPoint(5, list->visualRect(list->model()->index(1, 0)).bottom() + 4)), QModelIndex());
}

void TestSearchWindow::pageDownKeepsTheTopLineWhole()
{
    // A list of a few screens, found after the window readied its list while
    // opening: paging down shows whole lines from the top, never a cut one.
    TestFolder folder;
    QList<StudentRecord> cards;
    for (int i = 0; i < 90; ++i)
        cards.append(card({{R::Studente, QStringLiteral("Studente %1").arg(i, 3, 10, QLatin1Char('0'))}}));
    writeArchive(StudentFiles::archivePath(folder.context.folder), cards);
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    // As in the test before, the window readies its list before the scan.
    QTest::qWait(400);
    cerca(window.get());
    auto *list = findControl<QListView>(window.get(), "lstRecords");
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 90);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    for (int page = 1; page <= 3; ++page) {
        QTest::keyClick(list, Qt::Key_PageDown);
        // After each PageDown, the line at the top of the view starts exactly at its top edge.
        QCOMPARE(list->visualRect(list->indexAt(QPoint(5, 0))).top(), 0);
    }
    // The view did move: the top line is no longer the first.
    QVERIFY(list->indexAt(QPoint(5, 0)).row() > 0);
}

void TestSearchWindow::cercaOnMissingArchiveListsNothing()
{
    TestFolder folder;
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    cerca(window.get());
    // A scan over a missing archive creates it and lists nothing without any message.
    QVERIFY(QFileInfo::exists(StudentFiles::archivePath(folder.context.folder)));
    QCOMPARE(findControl<QLabel>(window.get(), "lblConta")->text(), QStringLiteral("0"));
    QCOMPARE(findControl<QLabel>(window.get(), "lblTrovate")->text(),
             QStringLiteral("Il presente riepilogo contiene 0 schede"));
    QVERIFY(folder.platform.messages.isEmpty());

    // Trova on the empty list explains itself in a plain box.
    QTest::mouseClick(findControl<QPushButton>(window.get(), "btnTrova"), Qt::LeftButton);
    QCOMPARE(folder.platform.messages.size(), 1);
    QCOMPARE(folder.platform.lastKind(), Platform::MessageKind::Notice);
    QCOMPARE(folder.platform.lastText(),
             QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

void TestSearchWindow::cercaFailureKeepsFilterPanel()
{
    TestFolder folder;
    // A directory at the archive path makes the scan fail with an access error.
    QVERIFY(QDir().mkpath(StudentFiles::archivePath(folder.context.folder)));
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    findControl<QLineEdit>(window.get(), "txtCorso")->setText("info");
    cerca(window.get());

    QCOMPARE(folder.platform.messages.size(), 1);
    QCOMPARE(folder.platform.lastKind(), Platform::MessageKind::Notice);
    QCOMPARE(folder.platform.lastText(), ArchiveMessages::accessError());
    // After the failure the filter panel stays up, the please-wait line is gone and the filter
    // text is kept for another try.
    QVERIFY(findControl<QWidget>(window.get(), "panAvvio")->isVisible());
    QVERIFY(!findControl<QWidget>(window.get(), "panContainer")->isVisible());
    QVERIFY(!findControl<QLabel>(window.get(), "lblAttendere")->isVisible());
    QCOMPARE(findControl<QLineEdit>(window.get(), "txtCorso")->text(), QStringLiteral("info"));
}

void TestSearchWindow::enterKeyAndFrameHighlight()
{
    TestFolder folder;
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    // Ten Enters walk the table order and come back to the first field; only
    // the focused field's frame is up, lying 4 units outside it.
    for (int step = 0; step <= 10; ++step) {
        // Step 10 checks row 0 again, so the Enter on the last field must bring the focus back to
        // the first.
        const int i = step % 10;
        auto *edit = findControl<QLineEdit>(window.get(), kFilterOrder[i]);
        QCOMPARE(QApplication::focusWidget(), edit);
        for (int k = 0; k < 10; ++k)
            QCOMPARE(findControl<QWidget>(window.get(), kFrames[k])->isVisible(), k == i);
        // The frame lies 4 units outside its field on every side.
        QCOMPARE(findControl<QWidget>(window.get(), kFrames[i])->geometry(),
                 edit->geometry().adjusted(-4, -4, 4, 4));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // No Enter closed the window.
    QVERIFY(window->isVisible());

    // A press on Cerca let go outside it searches nothing and leaves no
    // please-wait line behind; Cerca pressed from the keyboard shows none.
    auto *cercaButton = findControl<QPushButton>(window.get(), "btnCerca");
    auto *wait = findControl<QLabel>(window.get(), "lblAttendere");
    QTest::mousePress(cercaButton, Qt::LeftButton);
    QVERIFY(wait->isVisible());
    // The release falls outside the button, so no click happens and no scan runs, yet the
    // please-wait line still goes away.
    QTest::mouseRelease(cercaButton, Qt::LeftButton, {}, QPoint(-20, -20));
    QTRY_VERIFY(!wait->isVisible());
    QVERIFY(findControl<QWidget>(window.get(), "panAvvio")->isVisible());
    cercaButton->setFocus();
    // Space on a focused button clicks it.
    QTest::keyClick(cercaButton, Qt::Key_Space);
    QVERIFY(!wait->isVisible());
    QVERIFY(findControl<QWidget>(window.get(), "panContainer")->isVisible());
}

void TestSearchWindow::trovaSelectsLines()
{
    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder),
                 {card({{R::Studente, "Rossi Luca"}}), card({{R::Studente, "Verdi Rosa"}}),
                  card({{R::Studente, "Bianchi"}}), card({{R::Studente, "Rossi Anna"}})});
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    cerca(window.get());
    auto *list = findControl<QListView>(window.get(), "lstRecords");
    auto *trova = findControl<QLineEdit>(window.get(), "txtTrova");
    auto *button = findControl<QPushButton>(window.get(), "btnTrova");
    const auto selectedRow = [list] {
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.first().row();
    };
    // Bianchi, Rossi Anna, Rossi Luca, Verdi Rosa.
    QTest::keyClicks(trova, "ROSSI");
    QTest::keyClick(trova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), button);
    // The list is sorted, so the two ROSSI lines are rows 1 and 2.
    QCOMPARE(selectedRow(), -1); // Enter only moves the focus

    QTest::mouseClick(button, Qt::LeftButton);
    // Each click on Trova with the same text moves to the next match and wraps after the last.
    QCOMPARE(selectedRow(), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(selectedRow(), 2);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(selectedRow(), 1); // wrapped
    trova->setText("gialli");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(selectedRow(), 1); // nothing found: nothing changes
    trova->setText("ros");
    QTest::mouseClick(button, Qt::LeftButton);
    // The list is unchanged, so the new text ros finds row 1 again from the top.
    QCOMPARE(selectedRow(), 1); // a new text starts from the top
    QVERIFY(folder.platform.messages.isEmpty());
}

void TestSearchWindow::doubleClickLoadsEveryField()
{
    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder),
                 {fullCard("A"), fullCard("B"), fullCard("C")});
    QImage photo(40, 60, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // The photo is stored under the record number as text, so only card 2 has a picture.
    QVERIFY(StudentFiles::saveStudentPhoto(folder.context.folder, QStringLiteral("2"), photo));

    auto owner = makeStudentWindow();
    for (const bool withPhoto : {true, false}) {
        // One round picks the card with a photo, the other a card without.
        const qint64 number = withPhoto ? 2 : 3;
        auto window = openSearch(folder, owner.get());
        cerca(window.get());
        doubleClickRow(window.get(), rowOfRecord(*window, number));
        QVERIFY(!window->isVisible());
        // A pick closes the window as accepted.
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(window->results().size(), 0); // the list is emptied on close

        const StudentRecord expected = withPhoto ? fullCard("B") : fullCard("C");
        for (int f = 0; f < R::FieldCount; ++f)
            QCOMPARE(ownerText(owner.get(), R::Field(f)), expected[R::Field(f)]);
        QCOMPARE(owner->position, QString::number(number));
        const QImage shown = owner->photo;
        if (withPhoto) {
            QCOMPARE(shown.size(), photo.size());
            // The centre pixel is checked for red rather than comparing the whole image.
            QVERIFY(qRed(shown.pixel(20, 30)) > 200 && qGreen(shown.pixel(20, 30)) < 60);
        } else {
            QVERIFY(shown.isNull()); // the opener shows its blank picture
        }
    }
    QVERIFY(folder.platform.messages.isEmpty());
}

void TestSearchWindow::doubleClickLoadsTheClickedOfTwoIdenticalLines()
{
    TestFolder folder;
    // Same line, different students: they differ only where the line does not look.
    StudentRecord first = fullCard("X");
    StudentRecord second = fullCard("X");
    // The changed fields are not part of the list line, so both cards give the same line.
    second[R::Indirizzo] = QStringLiteral("Via Altra 2");
    second[R::Note] = QStringLiteral("the later one");
    writeArchive(StudentFiles::archivePath(folder.context.folder),
                 {first, card({{R::Studente, "Other"}}), second});

    auto owner = makeStudentWindow();
    for (const qint64 number : {1, 3}) {
        auto window = openSearch(folder, owner.get());
        // Both cards' names start with the filter text and the third card's does not, so exactly
        // two lines are listed.
        findControl<QLineEdit>(window.get(), "txtStudente")->setText("x-stud");
        cerca(window.get());
        QCOMPARE(window->results().size(), 2);
        QCOMPARE(window->results().line(0), window->results().line(1));
        // The row is found by record number, so the window must hand over the record of the
        // clicked row, not the first line equal to it.
        doubleClickRow(window.get(), rowOfRecord(*window, number));
        const StudentRecord &expected = number == 1 ? first : second;
        QCOMPARE(owner->position, QString::number(number));
        QCOMPARE(ownerText(owner.get(), R::Note), expected[R::Note]);
        QCOMPARE(ownerText(owner.get(), R::Indirizzo), expected[R::Indirizzo]);
    }
}

void TestSearchWindow::pickWritesNothingInAnotherMode_data()
{
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QString>("mode");
    // Only the exact, small-letter mode studenti lets the search window pass a pick on; the import
    // picker passes nothing even under that word.
    QTest::newRow("search, no mode") << false << "";
    QTest::newRow("search, other word") << false << "tessera";
    QTest::newRow("search, word in capitals") << false << "STUDENTI";
    QTest::newRow("import picker, the search's word") << true << "studenti";
}

void TestSearchWindow::pickWritesNothingInAnotherMode()
{
    QFETCH(bool, picker);
    QFETCH(QString, mode);
    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder), {fullCard("A")});
    auto owner = makeStudentWindow();
    std::unique_ptr<StudentSearchWindow> window;
    if (picker)
        window = std::make_unique<TfrmImportaStudenti>(folder.context, owner.get(), owner.get());
    else
        window = std::make_unique<TfrmTrovaStudenti>(folder.context, owner.get(), owner.get());
    Forms::setModeTag(window.get(), mode);
    show(window.get());
    cerca(window.get());
    // The double click still closes the window, but nothing reaches the recorder.
    doubleClickRow(window.get(), 0);
    QVERIFY(!window->isVisible());
    for (int f = 0; f < R::FieldCount; ++f)
        QCOMPARE(ownerText(owner.get(), R::Field(f)), QString());
    QCOMPARE(owner->position, QString());
    QVERIFY(owner->photo.isNull());
    // No call of takeStudent happened at all.
    QCOMPARE(owner->picks, 0);
}

void TestSearchWindow::pickWithoutSelectionClosesSilently()
{
    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder), {fullCard("A")});
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    cerca(window.get());
    auto *list = findControl<QListView>(window.get(), "lstRecords");
    // Below the only line: nothing is selected.
    const QPoint below(40, list->viewport()->height() - 10);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    // A double click on no line still closes the window, with no pick and no message.
    QVERIFY(!window->isVisible());
    QCOMPARE(ownerText(owner.get(), R::Studente), QString());
    QCOMPARE(owner->position, QString());
    QVERIFY(folder.platform.messages.isEmpty());
}

void TestSearchWindow::printedListOverSeveralPages()
{
    TestFolder folder;
    QList<StudentRecord> cards;
    QStringList names;
    for (int i = 0; i < 130; ++i) {
        // Stored out of order; the print follows the list's order.
        const int n = (i * 37) % 130;
        const QString name = QStringLiteral("Studente %1").arg(n, 3, 10, QLatin1Char('0'));
        cards << card({{R::Studente, name}, {R::Corso, "Corso"}, {R::Esito, "Idoneo"}});
        names << name;
    }
    cards << card({{R::Studente, "Zeta [DATE]"}});
    names << QStringLiteral("Zeta [DATE]");
    // The names sort here as the list does: all start with a capital and the numbers are
    // zero-padded.
    std::sort(names.begin(), names.end());
    writeArchive(StudentFiles::archivePath(folder.context.folder), cards);

    const QString pdf = folder.path(QStringLiteral("lista.pdf"));
    // The print goes to this file, so its text can be read back.
    folder.platform.printToPdf = pdf;
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    cerca(window.get());
    QTest::mouseClick(findControl<QPushButton>(window.get(), "btnStampa"), Qt::LeftButton);
    QCOMPARE(folder.platform.printDialogs, 1);
    // Printing leaves the window open and shows no message.
    QVERIFY(window->isVisible());
    QVERIFY(folder.platform.messages.isEmpty());

    QProcess pdftotext;
    // pdftotext writes the text to standard output; -layout keeps the columns, and pages are split
    // at form feeds below.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    // Title on the first page, the footer after the last line.
    QCOMPARE(pages.first().count(QStringLiteral("Riepilogo schede studenti in archivio")), 1);
    QCOMPARE(text.count(QStringLiteral("Riepilogo schede studenti in archivio")), 1);
    QCOMPARE(pages.last().count(QStringLiteral("Stampa eseguita in data 08/12/2026")), 1);
    QCOMPARE(text.count(QStringLiteral("Stampa eseguita in data")), 1);

    // Every line once, in the list's order.
    qsizetype at = 0;
    // Each name occurs once, and each search starts after the name before it, so a name out of
    // order is not found.
    for (const QString &name : names) {
        QCOMPARE(text.count(name), 1);
        const qsizetype found = text.indexOf(name, at);
        QVERIFY2(found >= 0, qPrintable(name));
        at = found + name.size();
    }
    QVERIFY(text.contains(QStringLiteral("CF:")) && text.contains(QStringLiteral("Esito: Idoneo")));
}

// Ctrl+F searches the archive on the filter panel and the list on the result
// panel: one key, and only the panel shown answers it.
void TestSearchWindow::keyboardOnly()
{
    TestFolder folder;
    writeArchive(StudentFiles::archivePath(folder.context.folder),
                 {card({{R::Studente, "Rossi Luca"}}), card({{R::Studente, "Verdi Rosa"}}),
                  card({{R::Studente, "Bianchi"}}), card({{R::Studente, "Rossi Anna"}})});
    folder.platform.printToPdf = folder.path(QStringLiteral("elenco.pdf"));
    auto owner = makeStudentWindow();
    auto window = openSearch(folder, owner.get());
    auto *list = findControl<QListView>(window.get(), "lstRecords");
    QVERIFY(!list->isVisible());
    // On the filter panel Ctrl+F runs the scan; with no filter filled, all four cards are listed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 4);

    auto *trova = findControl<QLineEdit>(window.get(), "txtTrova");
    trova->setFocus();
    QTest::keyClicks(trova, "ROSSI");
    // On the result panel Ctrl+F acts as Trova, moving from row 1 to row 2.
    QTest::keyClick(trova, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(list->selectionModel()->selectedIndexes().value(0).row(), 1);
    QTest::keyClick(trova, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(list->selectionModel()->selectedIndexes().value(0).row(), 2);

    // Ctrl+P prints the list; the print dialog is counted once and no message appears.
    QTest::keyClick(trova, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(folder.platform.printDialogs, 1);
    QVERIFY(folder.platform.messages.isEmpty());
}

// The windows are shown, so the test needs a full GUI application.
QTEST_MAIN(TestSearchWindow)
#include "test_searchwindow.moc"
