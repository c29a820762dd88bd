/*
 * Checks a number's length, digits and check digit, and looks up names by three-character office
 * code. The constant Offices table is copied once into a hash keyed by code, which officeName
 * reads. officeCount counts the table's rows, so codes sharing a name with an earlier row still
 * count separately.
 */
#include "checks/partitaiva.h"

#include <QHash>

namespace {

// One table row: a three-character code and the UTF-8 name given for it.
struct Office
{
    const char *code;
    const char *name;
};

// UTF-8 names; "Forlì" carries an accent.
constexpr Office Offices[] = {
    {"001", "Torino"}, {"002", "Vercelli"}, {"003", "Novara"}, {"004", "Cuneo"},
    {"005", "Asti"}, {"006", "Alessandria"}, {"007", "Aosta"}, {"008", "Imperia"},
    {"009", "Savona"}, {"010", "Genova 1"}, {"011", "La Spezia"}, {"012", "Varese"},
    {"013", "Como"}, {"014", "Sondrio"}, {"015", "Milano 1"}, {"016", "Bergamo"},
    {"017", "Brescia 1"}, {"018", "Pavia"}, {"019", "Cremona"}, {"020", "Mantova"},
    {"021", "Bolzano"}, {"022", "Trento"}, {"023", "Verona"}, {"024", "Vicenza"},
    {"025", "Belluno"}, {"026", "Treviso"}, {"027", "Venezia"}, {"028", "Padova"},
    {"029", "Rovigo"}, {"030", "Udine"}, {"031", "Gorizia"}, {"032", "Trieste"},
    {"033", "Piacenza"}, {"034", "Parma"}, {"035", "Reggio Emilia"}, {"036", "Modena"},
    {"037", "Bologna 1"}, {"038", "Ferrara"}, {"039", "Ravenna"}, {"040", "Forlì"},
    {"041", "Pesaro"}, {"042", "Ancona"}, {"043", "Macerata"}, {"044", "Ascoli Piceno"},
    {"045", "Massa Carrara"}, {"046", "Lucca"}, {"047", "Pistoia"}, {"048", "Firenze 1"},
    {"049", "Livorno"}, {"050", "Pisa"}, {"051", "Arezzo"}, {"052", "Siena"},
    {"053", "Grosseto"}, {"054", "Perugia"}, {"055", "Terni"}, {"056", "Viterbo"},
    {"057", "Rieti"}, {"058", "Roma 1"}, {"059", "Latina"}, {"060", "Frosinone"},
    {"061", "Caserta"}, {"062", "Benevento"}, {"063", "Napoli 1"}, {"064", "Avellino"},
    {"065", "Salerno"}, {"066", "Aquila"}, {"067", "Teramo"}, {"068", "Pescara"},
    {"069", "Chieti"}, {"070", "Campobasso"}, {"071", "Foggia"}, {"072", "Bari"},
    {"073", "Taranto"}, {"074", "Brindisi"}, {"075", "Lecce"}, {"076", "Potenza"},
    {"077", "Matera"}, {"078", "Cosenza"}, {"079", "Catanzaro"}, {"080", "Reggio Calabria"},
    {"081", "Trapani"}, {"082", "Palermo"}, {"083", "Messina"}, {"084", "Agrigento"},
    {"085", "Caltanissetta"}, {"086", "Enna"}, {"087", "Catania"}, {"088", "Ragusa"},
    {"089", "Siracusa"}, {"090", "Sassari"}, {"091", "Nuoro"}, {"092", "Cagliari"},
    {"093", "Pordenone"}, {"094", "Isernia"}, {"095", "Oristano"}, {"096", "Monza (Milano 2)"},
    {"097", "Prato (Firenze 2)"}, {"098", "Brescia 2"}, {"099", "Chiavari (Genova 2)"},
    {"100", "Roma 2"}, {"101", "Bologna 2"}, {"102", "Napoli 2"},
    {"120", "Bologna 2"}, {"121", "Napoli 2"},
};

const QHash<QString, QString> &officeTable()
{
    // Built by the lambda on the first call and kept for the rest of the process; C++ runs that
    // first initialisation once even if threads reach it together.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const Office &office : Offices)
            t.insert(QString::fromLatin1(office.code), QString::fromUtf8(office.name));
        return t;
    }();
    return table;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

namespace PartitaIva {

bool check(const QString &number)
{
    // Any other length, or any non-digit character, fails before the sum is formed.
    if (number.size() != Length)
        return false;
    for (QChar c : number)
        if (!isDigit(c))
            return false;
    // Every digit but the last is summed, those at odd 0-based indexes doubled and reduced by 9
    // when the double has two digits: a 7 there adds 14 - 9 = 5.
    int sum = 0;
    for (int i = 0; i < Length - 1; ++i) {
        const int d = number.at(i).unicode() - '0';
        // i is 0-based: odd i is an even position, whose digit is doubled.
        if (i % 2 == 0) {
            sum += d;
        } else {
            const int twice = 2 * d;
            sum += twice < 10 ? twice : twice - 9;
        }
    }
    const int r = sum % 10;
    // The check digit brings the sum up to a multiple of ten: a sum of 43 leaves 3 and expects 7,
    // while a sum of 40 expects 0.
    const int expected = r == 0 ? 0 : 10 - r;
    return number.at(Length - 1).unicode() - '0' == expected;
}

QString officeName(const QString &code)
{
    // An unknown code, including one of the wrong length, gives an empty QString.
    return officeTable().value(code);
}

int officeCount()
{
    // Worked out from the array's size at compile time, so it follows rows added to Offices.
    return int(sizeof Offices / sizeof Offices[0]);
}

} // namespace PartitaIva
