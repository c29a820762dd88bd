/*
 * Tests the student search: the rule by which a filter text occurs in a field, the scan of an
 * archive file by StudentSearch::run, the fixed-column list line built from a record, the order
 * used to sort result lines, the in-list finder and the count line. Several checks compare two
 * routes to one answer: SearchText on text against ByteNeedle on encoded record bytes,
 * StudentListLine::build against the byte line kept by SearchResults, and ListOrder::less against
 * SearchResults::sort. Archive files are written into the temporary directory m_dir. The fixture
 * helpers card and writeArchive build the cards and archives used.
 */
#include "search/studentsearch.h"

#include "archive/codepage.h"
#include "archive/recordfile.h"
#include "archive/studentfiles.h"
#include "searchfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using R = StudentRecord;

namespace {

// Collects the record number of each result in its current order, so a whole scan or sort outcome
// fits in one QCOMPARE.
QList<qint64> numbersOf(const SearchResults &results)
{
    QList<qint64> numbers;
    for (qsizetype i = 0; i < results.size(); ++i)
        numbers << results.recordNumber(i);
    return numbers;
}

// Builds a result list from encoded cards without any archive file, numbering them 1, 2, 3 and so
// on in the order given; the pre-increment makes the first card number 1, the same as file order
// in a scan.
SearchResults resultsOf(const QList<StudentRecord> &cards)
{
    SearchResults results;
    qint64 number = 0;
    for (const StudentRecord &record : cards)
        results.add(record.encode().constData(), ++number);
    return results;
}

} // namespace

class TestStudentSearch : public QObject
{
    Q_OBJECT

private slots:
    void filterRule_data();
    void filterRule();
    void filledFilters_data();
    void filledFilters();
    void rawFieldBytesAreDecodedBeforeMatching();
    void byteMatchAgreesWithTheTextRuleAtEveryPlace();

    void scanListsRecordsWhereEveryFilledFilterOccurs();
    void scanWithoutFiltersListsAllInBlocks();
    void scanCreatesMissingArchive();
    void scanFailsOnUnreadableArchive();

    void listLine_data();
    void listLine();
    void listLineBytesMatchText();

    void sortOrder_data();
    void sortOrder();
    void identicalLinesKeepFileOrder();

    void findInList_data();
    void findInList();
    void findRemembersLoweredText();

    void countLineText();

private:
    // Holds the archives of the scan tests; QTemporaryDir removes the directory and its files by
    // default when the test object goes.
    QTemporaryDir m_dir;
};

void TestStudentSearch::filterRule_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("occurs");

    // Together the rows give the rule: ASCII letters match whatever their case, while an accented
    // letter finds only itself in the same case; blanks in the filter are characters to match, so
    // a leading blank needs a blank before the word and a trailing blank a blank after it; the
    // filter must occur as one contiguous run, so a filter longer than the field never occurs.
    QTest::newRow("small finds capitals") << "rossi" << "ROSSI MARIO" << true;
    QTest::newRow("capitals find small") << "ROSSI" << "rossi mario" << true;
    QTest::newRow("mixed case inside") << "sI mA" << "Rossi Mario" << true;
    QTest::newRow("accented small finds itself") << QString::fromUtf8("è") << QString::fromUtf8("Mosè") << true;
    QTest::newRow("accented capital misses small") << QString::fromUtf8("È") << QString::fromUtf8("Mosè") << false;
    QTest::newRow("accented small misses capital") << QString::fromUtf8("è") << QString::fromUtf8("MOSÈ") << false;
    QTest::newRow("leading blank misses the start") << " mario" << "Mario Rossi" << false;
    QTest::newRow("leading blank finds inner word") << " rossi" << "Mario Rossi" << true;
    QTest::newRow("trailing blank misses the end") << "rossi " << "Mario Rossi" << false;
    QTest::newRow("date as text") << "2010" << "12/03/2010" << true;
    QTest::newRow("date other year") << "2010" << "12/03/2011" << false;
    QTest::newRow("not contiguous") << "mario rossi" << "Mario De Rossi" << false;
    QTest::newRow("longer than the field") << "Mario Rossi Bianchi" << "Mario Rossi" << false;
    // The euro sign is held by the code page, so it is found like any other character after
    // encoding.
    QTest::newRow("euro sign") << QString::fromUtf8("€") << QString::fromUtf8("5 €") << true;
    // The field stores '?' for it; the letter itself must not find that.
    QTest::newRow("character outside the code page") << QString::fromUtf8("α") << "?" << false;
    // A plain question mark in the filter still finds one, unlike the row before.
    QTest::newRow("question mark finds question mark") << "?" << "chi?" << true;
}

void TestStudentSearch::filterRule()
{
    QFETCH(QString, filter);
    QFETCH(QString, field);
    QFETCH(bool, occurs);

    QCOMPARE(SearchText::occurs(filter, field), occurs);
    // The scan matches raw record bytes; it must agree with the text rule.
    const QByteArray bytes = card({{R::Studente, field}}).encode();
    QCOMPARE(ByteNeedle(filter).occursInField(bytes.constData(), R::Studente), occurs);
}

void TestStudentSearch::filledFilters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filled");
    // Only the tab and the ordinary blank count as empty here; the last row shows that a no-break
    // space, which Qt counts as whitespace, still makes a filter filled.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("tab and blank") << "\t " << false;
    QTest::newRow("letter with blanks") << "  a " << true;
    QTest::newRow("no-break space counts as text") << QString(QChar(0xA0)) << true;
}

void TestStudentSearch::filledFilters()
{
    QFETCH(QString, text);
    QFETCH(bool, filled);
    QCOMPARE(SearchText::isFilled(text), filled);
}

void TestStudentSearch::rawFieldBytesAreDecodedBeforeMatching()
{
    // Blanks kept in the file, a length byte above the capacity and bytes
    // after the length: none of them may be matched.
    QByteArray bytes = card({}).encode();
    // Writes a length byte at the field's offset and raw content right after it, bypassing encode,
    // so the length and the bytes that follow can disagree.
    const auto put = [&bytes](R::Field f, int length, const QByteArray &content) {
        const int at = R::layout()[f].offset;
        bytes[at] = char(length);
        bytes.replace(at + 1, content.size(), content);
    };
    // Length 8 keeps " ROSSI  " and leaves "ZZZZ" past the length; the matcher finds the name but
    // not the blank before it, so kept blanks are dropped before matching, and it finds nothing
    // past the length.
    put(R::Studente, 8, " ROSSI  ZZZZ");
    // A length of 200 is far above the capacity of Sesso: the field is read only up to its
    // capacity, which here leaves F, so "f" is found but "fx" is not.
    put(R::Sesso, 200, "FX");
    QVERIFY(ByteNeedle("rossi").occursInField(bytes.constData(), R::Studente));
    QVERIFY(!ByteNeedle(" rossi").occursInField(bytes.constData(), R::Studente));
    QVERIFY(!ByteNeedle("zz").occursInField(bytes.constData(), R::Studente));
    QVERIFY(ByteNeedle("f").occursInField(bytes.constData(), R::Sesso));
    QVERIFY(!ByteNeedle("fx").occursInField(bytes.constData(), R::Sesso));
}

void TestStudentSearch::byteMatchAgreesWithTheTextRuleAtEveryPlace()
{
    // The byte match looks at many places at once: the needle, or only its
    // start, at every place of texts of every length up to three such steps,
    // among bytes that differ from the needle's only in the bit that tells
    // capitals from small letters.
    const QList<QPair<QString, QChar>> cases = {
        {QStringLiteral("rossi"), QLatin1Char('x')},
        {QStringLiteral("ROSSI"), QLatin1Char('r')},
        {QStringLiteral("`a"), QLatin1Char('@')},
        {QStringLiteral("{"), QLatin1Char('[')},
        {QStringLiteral("a"), QChar(0xE1)},
        {QStringLiteral("7/"), QLatin1Char('\x17')},
    };
    // For every needle, every text length up to 48, every place and every start of the needle from
    // one character to all of it, the matcher must agree with SearchText; the label in QVERIFY2
    // names the failing pair.
    for (const auto &[needle, filler] : cases) {
        const ByteNeedle matcher(needle);
        for (int length = 0; length <= 48; ++length) {
            for (int at = 0; at <= length; ++at) {
                for (int kept = 1; kept <= needle.size(); ++kept) {
                    // The filler is laid first, the first kept characters of the needle overwrite
                    // it at at, and truncate drops what runs past the end; for example rossi with
                    // filler x, length 3, at 1 and kept 5 gives xro, where only the start of the
                    // needle is present and no match may be reported.
                    QString text(length, filler);
                    text.replace(at, kept, needle.left(kept));
                    text.truncate(length);
                    // CodePage::fromUnicode gives the bytes as the archive would hold them, so the
                    // byte matcher sees what a scan would see.
                    const QByteArray bytes = CodePage::fromUnicode(text);
                    QVERIFY2(matcher.occursIn(bytes.constData(), bytes.size()) == SearchText::occurs(needle, text),
                             qPrintable(QStringLiteral("\"%1\" in \"%2\"").arg(needle, text)));
                }
            }
        }
    }
}

void TestStudentSearch::scanListsRecordsWhereEveryFilledFilterOccurs()
{
    const QString path = m_dir.filePath(QStringLiteral("filters.pro"));
    // Cards are numbered 1 to 4 in this order; the first and third both have ross in the name, but
    // only the first has it in Note.
    writeArchive(path, {card({{R::Studente, "Rossi Mario"}, {R::Corso, "Informatica"}, {R::Note, "rossi"}}),
                        card({{R::Studente, "Bianchi Anna"}, {R::Corso, "Informatica"}}),
                        card({{R::Studente, "Rossi Luca"}, {R::Corso, "Disegno"}}),
                        card({{R::Studente, "Verdi Rosa"}, {R::Corso, "INFORMATICA base"}})});

    // One filter looks only into its own field.
    QCOMPARE(numbersOf(StudentSearch::run(path, {{R::Note, "ROSSI"}})), QList<qint64>({1}));
    // Two filters: both must occur.
    QCOMPARE(numbersOf(StudentSearch::run(path, {{R::Studente, "ross"}, {R::Corso, "informatica"}})),
             QList<qint64>({1}));
    // ROS matches the first card and, with case ignored, the fourth card's first name, which
    // starts with Ros; info matches its Corso in capitals; the third card passes the name filter
    // but fails on Corso.
    QCOMPARE(numbersOf(StudentSearch::run(path, {{R::Studente, "ROS"}, {R::Corso, "info"}})),
             QList<qint64>({1, 4}));
    // Blank filters take no part.
    QCOMPARE(numbersOf(StudentSearch::run(path, {{R::Studente, "  "}, {R::Corso, "disegno"}})),
             QList<qint64>({3}));
    // A filter found in no card gives an empty result, not an error.
    QCOMPARE(StudentSearch::run(path, {{R::Studente, "Neri"}}).size(), 0);
}

void TestStudentSearch::scanWithoutFiltersListsAllInBlocks()
{
    // Seven cards read two at a time, and a fragment that is not a record.
    QList<StudentRecord> cards;
    // Two names are equal and one begins with a small letter, so the sort's handling of case and
    // of ties shows in the numbers.
    const QStringList names = {"Gialli", "Amato", "Zeta", "bruni", "Costa", "Amato", "Eco"};
    for (const QString &name : names)
        cards << card({{R::Studente, name}});
    const QString path = m_dir.filePath(QStringLiteral("blocks.pro"));
    // The 100-byte tail after the seven cards is shorter than a record; the count of 7 shows it is
    // not listed.
    writeArchive(path, cards, QByteArray(100, 'x'));

    // Every filter here is blank, so none takes part and every card is listed; the last argument
    // sets how many cards are read at a time.
    const SearchResults all = StudentSearch::run(path, {{R::Studente, ""}, {R::Note, " "}}, 2);
    QCOMPARE(all.size(), 7);
    // Results are sorted by line with case ignored: the two equal names, cards 2 and 6, keep their
    // file order, and bruni (4) falls between cards 2 and 6's name and card 5's name as if written
    // in capitals.
    QCOMPARE(numbersOf(all), QList<qint64>({2, 6, 4, 5, 7, 1, 3}));
    QVERIFY(all.line(2).startsWith(QStringLiteral("bruni ")));
    // No filters at all and a block of three, which does not divide seven, give the same list in
    // the same order.
    QCOMPARE(numbersOf(StudentSearch::run(path, {}, 3)), numbersOf(all));
}

void TestStudentSearch::scanCreatesMissingArchive()
{
    const QString path = m_dir.filePath(QStringLiteral("missing.pro"));
    QVERIFY(!QFileInfo::exists(path));
    // A missing archive gives an empty list rather than an error, and the two checks after it show
    // the scan leaves behind an empty file at the path.
    QCOMPARE(StudentSearch::run(path, {}).size(), 0);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestStudentSearch::scanFailsOnUnreadableArchive()
{
    // A folder where the archive should be cannot be opened.
    const QString path = m_dir.filePath(QStringLiteral("folder.pro"));
    // A directory at the archive path makes opening the file fail.
    QVERIFY(QDir().mkpath(path));
    QVERIFY_THROWS_EXCEPTION(FileAccessError, StudentSearch::run(path, {}));
}

void TestStudentSearch::listLine_data()
{
    QTest::addColumn<QString>("studente");
    QTest::addColumn<QString>("codFisc");
    QTest::addColumn<QString>("corso");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("esame");
    QTest::addColumn<QString>("esito");
    QTest::addColumn<QString>("line");

    // Each column is padded to a fixed width and labelled: 30 for the name, 16 for CF, 30 for
    // Corso, 16 for Classe, 10 for Esame, then Esito at full length.
    QTest::newRow("padded columns")
        << "Rossi Mario" << "RSSMRA80A01H501U" << "Informatica" << "3A" << "10/06/2011" << "Promosso"
        << "Rossi Mario                     CF: RSSMRA80A01H501U  Corso: Informatica                     "
           "Classe: 3A                Esame: 10/06/2011  Esito: Promosso";
    QTest::newRow("empty fields")
        << "" << "" << "" << "" << "" << ""
        << QString(30, QLatin1Char(' ')) + "  CF: " + QString(16, QLatin1Char(' ')) + "  Corso: "
               + QString(30, QLatin1Char(' ')) + "  Classe: " + QString(16, QLatin1Char(' ')) + "  Esame: "
               + QString(10, QLatin1Char(' ')) + "  Esito: ";
    // The name of 36 characters is cut to 30, Corso to 30 and Classe to 16, while the 50-character
    // result is kept whole because it is the last column.
    QTest::newRow("cut columns, long result kept whole")
        << "Abcdefghijklmnopqrstuvwxyz0123456789"
        << "RSSMRA80A01H501U" << "Corso di specializzazione in informatica" << "Classe prima sezione B"
        << "10/06/2011" << QString(50, QLatin1Char('e'))
        << "Abcdefghijklmnopqrstuvwxyz0123  CF: RSSMRA80A01H501U  Corso: Corso di specializzazione in i  "
           "Classe: Classe prima sez  Esame: 10/06/2011  Esito: " + QString(50, QLatin1Char('e'));
}

void TestStudentSearch::listLine()
{
    QFETCH(QString, studente);
    QFETCH(QString, codFisc);
    QFETCH(QString, corso);
    QFETCH(QString, classe);
    QFETCH(QString, esame);
    QFETCH(QString, esito);
    QFETCH(QString, line);

    const StudentRecord record = card({{R::Studente, studente}, {R::CodFisc, codFisc}, {R::Corso, corso},
                                       {R::Classe, classe}, {R::DataEsame, esame}, {R::Esito, esito}});
    // The record goes through encode and decode first, so the line is built from fields as stored,
    // already cut at their capacity.
    const QString built = StudentListLine::build(StudentRecord::decode(record.encode()));
    QCOMPARE(built, line);
    // The fixed part is 145 characters: 30 + 6 for "  CF: " + 16 + 9 for "  Corso: " + 30 + 10 for
    // "  Classe: " + 16 + 9 for "  Esame: " + 10 + 9 for "  Esito: ", and the result follows it
    // uncut.
    QCOMPARE(built.size(), 145 + esito.size());
    // The CF label starts right after the 30-character name, and the Esito label starts at 136,
    // where the fixed columns end.
    QCOMPARE(built.mid(30, 6), QStringLiteral("  CF: "));
    QCOMPARE(built.mid(136, 9), QStringLiteral("  Esito: "));
}

void TestStudentSearch::listLineBytesMatchText()
{
    // The byte line must read as the text line, accented letters included.
    const StudentRecord record = StudentRecord::decode(
        card({{R::Studente, QString::fromUtf8("Niccolò Àlfieri Ž € ÿ")}, {R::Corso, QString::fromUtf8("Città")},
              {R::Esito, QString::fromUtf8("Idoneo – “ottimo”")}})
            .encode());
    QByteArray bytes;
    // appendBytes writes the line straight from the record's bytes, without a StudentRecord.
    StudentListLine::appendBytes(record.encode().constData(), bytes);
    SearchResults results;
    results.add(record.encode().constData(), 1);
    QCOMPARE(results.line(0), StudentListLine::build(record));
    // Equal lengths show that the byte line has exactly one byte for each character of the text
    // line.
    QCOMPARE(bytes.size(), StudentListLine::build(record).size());
}

void TestStudentSearch::sortOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // In each row first sorts strictly before second: ASCII letters compare as capitals, every
    // other character by its own code, and a text sorts before a longer text that starts with it.
    QTest::newRow("case does not count") << "abc" << "ABD";
    QTest::newRow("case does not count, reversed") << "ABC" << "abd";
    QTest::newRow("prefix first") << "Ross" << "rossi";
    // A blank has a lower code than any letter, so "Ros i" comes before "Rosa" at the fourth
    // character.
    QTest::newRow("blank before letters") << "Ros i" << "Rosa";
    QTest::newRow("digits before letters") << "1" << "a";
    // Letters compare as capitals: the characters between Z and a follow them.
    QTest::newRow("underscore after letters") << "zeta" << "_x";
    QTest::newRow("accented by code after ASCII") << "Zz" << QString::fromUtf8("àb");
    // Accented letters are not folded: the capital and the small form compare by their own codes,
    // so the second character is never reached.
    QTest::newRow("accented capital before small") << QString::fromUtf8("Àz") << QString::fromUtf8("àa");
    QTest::newRow("euro by its code after accents") << QString::fromUtf8("ÿ") << QString::fromUtf8("€");
}

void TestStudentSearch::sortOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(ListOrder::less(first, second));
    QVERIFY(!ListOrder::less(second, first));

    // The result list sorts its byte lines the same way.
    SearchResults results = resultsOf({card({{R::Studente, second}}), card({{R::Studente, first}})});
    results.sort();
    QCOMPARE(numbersOf(results), QList<qint64>({2, 1}));
}

void TestStudentSearch::identicalLinesKeepFileOrder()
{
    const StudentRecord a = card({{R::Studente, "Rossi Mario"}, {R::Note, "first"}});
    const StudentRecord b = card({{R::Studente, "ROSSI MARIO"}});
    const StudentRecord c = card({{R::Studente, "Rossi Mario"}, {R::Note, "second"}});
    // Note is not part of the list line, so all four lines are equal apart from case; a stable
    // sort must leave the numbers 1 to 4 as they were added.
    SearchResults results = resultsOf({c, b, a, c});
    results.sort();
    // Lines equal without regard to case keep their file order too.
    QCOMPARE(numbersOf(results), QList<qint64>({1, 2, 3, 4}));
}

void TestStudentSearch::findInList_data()
{
    QTest::addColumn<QString>("last");      // text of the previous Trova
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");

    // Lines, sorted: 0 Bianchi, 1 Neri, 2 Rossi Anna, 3 Rossi Luca, 4 Verdi.
    QTest::newRow("new search starts at the top") << "" << 3 << "rossi" << 2;
    QTest::newRow("new search, capitals") << "" << 0 << "VERDI" << 4;
    // A new search does not wrap: it finds row 0 although row 4 is selected.
    QTest::newRow("new search does not wrap") << "neri" << 4 << "bianchi" << 0;
    QTest::newRow("new search, nothing found") << "" << 1 << "gialli" << -1;
    // When the text equals the last one with case ignored, the search starts after the selected
    // line and wraps round to the top; the third such row finds the selected line itself because
    // it is the only match.
    QTest::newRow("repeated moves to the next") << "rossi" << 2 << "Rossi" << 3;
    QTest::newRow("repeated wraps to the first") << "rossi" << 3 << "rossi" << 2;
    QTest::newRow("repeated, only the selected matches") << "verdi" << 4 << "verdi" << 4;
    QTest::newRow("repeated, nothing found") << "gialli" << 1 << "gialli" << -1;
    // An empty text finds nothing, even from a selected line.
    QTest::newRow("empty text finds nothing") << "" << 1 << "" << -1;
    // The labels are part of each line, so "esito:" matches the first line; a repeated "corso"
    // from row 3 moves on to row 4.
    QTest::newRow("labels are searched too") << "" << 3 << "esito:" << 0;
    QTest::newRow("repeated label search moves on") << "corso" << 3 << "CORSO" << 4;
}

void TestStudentSearch::findInList()
{
    QFETCH(QString, last);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(int, found);

    SearchResults lines = resultsOf({card({{R::Studente, "Rossi Luca"}}), card({{R::Studente, "Verdi"}}),
                                     card({{R::Studente, "Bianchi"}}), card({{R::Studente, "Rossi Anna"}}),
                                     card({{R::Studente, "Neri"}})});
    lines.sort();
    QVERIFY(lines.line(2).startsWith(QStringLiteral("Rossi Anna")));

    ListFinder finder;
    // The first find, made only when a previous text is given, is what the finder remembers; its
    // own result is not checked.
    if (!last.isEmpty())
        finder.find(lines, 0, last);
    QCOMPARE(finder.find(lines, selected, text), qsizetype(found));
}

void TestStudentSearch::findRemembersLoweredText()
{
    SearchResults lines = resultsOf({card({{R::Studente, "A"}})});
    ListFinder finder;
    // Only ASCII letters are lowered, so È keeps its capital, and the trailing blank is kept.
    finder.find(lines, 0, QString::fromUtf8("RoSSi È "));
    QCOMPARE(finder.lastSearchText(), QString::fromUtf8("rossi È "));
    // After reset the finder remembers no text, so the next find counts as a new search.
    finder.reset();
    QCOMPARE(finder.lastSearchText(), QString());
}

void TestStudentSearch::countLineText()
{
    // The number is written plainly without grouping, and the noun stays plural even for 1.
    QCOMPARE(countLine(0), QStringLiteral("Il presente riepilogo contiene 0 schede"));
    QCOMPARE(countLine(1), QStringLiteral("Il presente riepilogo contiene 1 schede"));
    QCOMPARE(countLine(100000), QStringLiteral("Il presente riepilogo contiene 100000 schede"));
}

// The core search needs no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStudentSearch)
#include "test_studentsearch.moc"
