/*
 * Gives access to the students' archive, a file of fixed-size records of StudentRecord::Size bytes
 * held by a RecordFile. Each instance method turns a 1-based card number into the file's 0-based
 * index and encodes or decodes records on the way, and storeBatch turns its callbacks into one
 * RecordFile::Batch the same way.
 */
#include "archive/studentarchive.h"

#include "archive/datafolder.h"
#include "archive/studentfiles.h"

StudentArchive::StudentArchive(const QString &folder)
    : m_file(StudentFiles::archivePath(folder), StudentRecord::Size)
{
    m_file.open();
}

StudentArchive::StudentArchive(FilePath, const QString &archivePath)
    : m_file(archivePath, StudentRecord::Size)
{
    m_file.open();
}

qint64 StudentArchive::count()
{
    return m_file.count();
}

// Numbers below 1 throw before the file is touched; card 1 is index 0, card 42 is index 41.
StudentRecord StudentArchive::read(qint64 number)
{
    if (number < 1)
        throw FileAccessError("record numbers start at 1");
    return StudentRecord::decode(m_file.read(number - 1));
}

QByteArray StudentArchive::readBlock(qint64 number, qint64 n)
{
    if (number < 1)
        throw FileAccessError("record numbers start at 1");
    return m_file.readBlock(number - 1, n);
}

const char *StudentArchive::viewBlock(qint64 number, qint64 n)
{
    if (number < 1)
        throw FileAccessError("record numbers start at 1");
    return m_file.viewBlock(number - 1, n);
}

void StudentArchive::rewrite(qint64 number, const StudentRecord &record)
{
    if (number < 1)
        throw FileAccessError("record numbers start at 1");
    m_file.write(number - 1, record.encode());
}

qint64 StudentArchive::append(const StudentRecord &record)
{
    return m_file.append(record.encode());
}

qint64 StudentArchive::storeBatch(
    const std::vector<qint64> &updates,
    const std::function<std::optional<StudentRecord>(qint64 number, const StudentRecord &current)> &update,
    const std::vector<StudentRecord> &added, const std::function<bool(qint64 done, qint64 total)> &progress,
    qint64 seen, const KeepAdded &keep)
{
    RecordFile::Batch batch;
    batch.rewrites.reserve(updates.size());
    for (const qint64 number : updates)
        batch.rewrites.push_back(number - 1);
    // Turns each index back into a card number for `update`, e.g. index 41 to card 42; when
    // `update` answers nullopt this lambda hands back an empty byte array.
    batch.rewrite = [&update](qint64 index, const QByteArray &current) {
        const std::optional<StudentRecord> changed = update(index + 1, StudentRecord::decode(current));
        return changed ? changed->encode() : QByteArray();
    };
    // The added cards go as one run of bytes, e.g. 3 cards give 3 × StudentRecord::Size bytes.
    batch.appended.reserve(qsizetype(added.size()) * StudentRecord::Size);
    for (const StudentRecord &card : added)
        batch.appended += card.encode();
    batch.progress = progress;
    if (keep) {
        batch.seen = seen;
        // The raw records added since `seen` are decoded into cards before `keep` is asked.
        batch.keep = [&keep](const std::vector<QByteArray> &since) {
            std::vector<StudentRecord> cards;
            cards.reserve(since.size());
            for (const QByteArray &record : since)
                cards.push_back(StudentRecord::decode(record));
            return keep(cards);
        };
    }
    const qint64 first = m_file.writeBatch(batch);
    // A negative index from writeBatch means the batch was stopped and gives 0; otherwise index 99
    // becomes card number 100.
    return first < 0 ? 0 : first + 1;
}

void StudentArchive::close()
{
    m_file.close();
}

StudentRecord StudentArchive::readOne(const QString &folder, qint64 number)
{
    StudentArchive archive(folder);
    StudentRecord record = archive.read(number);
    archive.close();
    return record;
}

qint64 StudentArchive::countHint(const QString &folder)
{
    QFile file;
    if (!DataFolder::open(file, StudentFiles::archivePath(folder), QIODevice::ReadOnly))
        return 0;
    // Integer division drops a partial trailing record: a size worth 2.5 records counts as 2.
    return file.size() / StudentRecord::Size;
}
