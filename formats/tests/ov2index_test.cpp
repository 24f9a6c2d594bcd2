#include "convert.h"
#include "indexedconvert.h"
#include "ov2_fixtures.h"
#include "ov2check.h"
#include "ov2index.h"
#include "ov2writer.h"
#include "replacefile.h"
#include "temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <map>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

quint32 at32(const QByteArray& b, qsizetype pos) {
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

// The POI records of a plain file, each with its places in the list (more than one for a record
// that occurs more than once).
std::map<QByteArray, std::vector<int>> plainRecords(const QByteArray& plain) {
    std::map<QByteArray, std::vector<int>> records;
    int index = 0;
    for (qsizetype pos = 21; pos < plain.size(); pos += at32(plain, pos + 1))
        records[plain.mid(pos, at32(plain, pos + 1))].push_back(index++);
    return records;
}

// Walks an indexed file and checks every guarantee of the index against its plain form.
class IndexChecker {
public:
    IndexChecker(const QByteArray& plain, const QByteArray& indexed)
        : indexed_(indexed), plain_(plainRecords(plain)) {}

    void check() {
        ASSERT_FALSE(indexed_.isEmpty());
        ASSERT_EQ(indexed_[0], 1) << "the file starts with its root area";
        block(0, indexed_.size());
        for (const auto& [record, places] : plain_)
            EXPECT_EQ(seen_[record], places.size()) << "every POI record of the plain file, once";
    }

private:
    struct Box {
        qint32 minLong = std::numeric_limits<qint32>::max(), minLat = std::numeric_limits<qint32>::max();
        qint32 maxLong = std::numeric_limits<qint32>::min(), maxLat = std::numeric_limits<qint32>::min();
        void add(const Box& b) {
            minLong = std::min(minLong, b.minLong);
            minLat = std::min(minLat, b.minLat);
            maxLong = std::max(maxLong, b.maxLong);
            maxLat = std::max(maxLat, b.maxLat);
        }
    };

    // The records in [pos, end), which must fill it exactly; returns the box of their POIs.
    Box block(qsizetype pos, qsizetype end) {
        Box box;
        int last = -1;
        bool pois = false, areas = false;
        while (pos < end) {
            const char type = indexed_[pos];
            const qsizetype size = at32(indexed_, pos + 1);
            if (size < 14 || (type == 1 && size < 21)) {
                ADD_FAILURE() << "record at " << pos << " of size " << size;
                return box;
            }
            EXPECT_LE(pos + size, end) << "record at " << pos << " reaches past its block";
            if (type == 1) {
                areas = true;
                const Box inner = block(pos + 21, pos + size);
                EXPECT_EQ(qint32(at32(indexed_, pos + 5)), inner.maxLong) << "tight box at " << pos;
                EXPECT_EQ(qint32(at32(indexed_, pos + 9)), inner.maxLat);
                EXPECT_EQ(qint32(at32(indexed_, pos + 13)), inner.minLong);
                EXPECT_EQ(qint32(at32(indexed_, pos + 17)), inner.minLat);
                box.add(inner);
            } else {
                pois = true;
                EXPECT_TRUE(type == 2 || type == 3) << "type " << int(type) << " at " << pos;
                const QByteArray record = indexed_.mid(pos, size);
                const auto found = plain_.find(record);
                EXPECT_NE(found, plain_.end()) << "POI record at " << pos << " is not one of the plain file";
                // A record that occurs more than once could be any of its places.
                if (found != plain_.end() && found->second.size() == 1) {
                    EXPECT_GT(found->second[0], last) << "list order within the block at " << pos;
                    last = found->second[0];
                }
                ++seen_[record];
                const qint32 long_ = qint32(at32(indexed_, pos + 5)), lat = qint32(at32(indexed_, pos + 9));
                box.add({long_, lat, long_, lat});
            }
            pos += size;
        }
        EXPECT_EQ(pos, end) << "records end exactly at the block's end";
        EXPECT_FALSE(pois && areas) << "a block holds POIs or areas, not both";
        return box;
    }

    const QByteArray& indexed_;
    std::map<QByteArray, std::vector<int>> plain_;
    std::map<QByteArray, size_t> seen_;
};

struct ListCase {
    const char* name;
    int count;
    std::function<void(int i, QRandomGenerator& random, qint64& long_, qint64& lat)> place;
    bool emptyNames = false;
};

TPOIList makeList(const ListCase& c) {
    QRandomGenerator random(21);
    TPOIList list;
    list.Reserve(c.count);
    for (int i = 0; i < c.count; ++i) {
        qint64 long_ = 0, lat = 0;
        c.place(i, random, long_, lat);
        // Unique records, so that each is found again in the indexed file; every third one extended.
        const QByteArray number = QByteArray::number(i);
        if (c.emptyNames)
            list.Add({}, number, long_, lat);
        else
            list.Add(QByteArray("POI " + number), i % 3 == 0 ? QByteArray("id" + number) : QByteArray(),
                     long_, lat);
    }
    return list;
}

} // namespace

// Sizes exact, every POI in every enclosing box, boxes tight, the plain file's records in list
// order within each block, at most a tenth larger, and no faults for the checker; over random and
// degenerate lists.
TEST(OV2Index, GuaranteesOverRandomAndDegenerateLists) {
    const ListCase cases[] = {
        {"random over Europe", 20000,
         [](int, QRandomGenerator& r, qint64& x, qint64& y) {
             x = r.bounded(-1000000, 3000000);
             y = r.bounded(3500000, 7000000);
         }},
        {"clustered towns", 20000,
         [](int i, QRandomGenerator& r, qint64& x, qint64& y) {
             x = (i % 37) * 50000 + r.bounded(2000);
             y = 4800000 + (i % 11) * 30000 + r.bounded(2000);
         }},
        {"one place", 100000, [](int, QRandomGenerator&, qint64& x, qint64& y) { x = 1234567, y = 4567890; }},
        {"one longitude", 100000,
         [](int, QRandomGenerator& r, qint64& x, qint64& y) {
             x = -7398566;
             y = r.bounded(-8000000, 8000000);
         }},
        {"both sides of 180 degrees", 5000,
         [](int i, QRandomGenerator& r, qint64& x, qint64& y) {
             x = i % 2 ? 17999000 + r.bounded(999) : -17999999 + r.bounded(999);
             y = -1700000 + r.bounded(1000);
         }},
        {"a few places many times", 30000,
         [](int i, QRandomGenerator&, qint64& x, qint64& y) {
             x = (i % 3) * 10;
             y = (i % 2) * 10;
         }},
        {"one POI", 1, [](int, QRandomGenerator&, qint64& x, qint64& y) { x = -1, y = -1; }},
        // Large enough that its halves are built on two threads.
        {"random over the world, a large list", 200000,
         [](int, QRandomGenerator& r, qint64& x, qint64& y) {
             x = r.bounded(-18000000, 18000000);
             y = r.bounded(-9000000, 9000000);
         }},
        {"empty names", 3000,
         [](int, QRandomGenerator& r, qint64& x, qint64& y) {
             x = r.bounded(0, 100000);
             y = r.bounded(0, 100000);
         },
         true},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPOIList list = makeList(c);
        const QByteArray plain = OV2Bytes(list, POIBounds(list), TOptions{});
        const QByteArray indexed = IndexedOV2Bytes(list, TOptions{});
        IndexChecker(plain, indexed).check();
        EXPECT_LE(indexed.size(),
                  plain.size() + std::max<qsizetype>(plain.size() / 10, 21 * MedianSplitAreas(c.count, 20)));
        const TOV2Check check = CheckOV2(indexed, 1252);
        EXPECT_FALSE(check.Wrong());
        EXPECT_EQ(check.pois.count, c.count);
        // Never more records read than the plain median split into blocks of 20.
        TIndexPoints points = PlainOV2Points(plain);
        std::vector<TPlace> centres;
        for (const TIndexPoint& p : points)
            centres.push_back({p.long_, p.lat});
        const double medianSplit = AverageRecordsRead(MedianSplitIndex(points, 20).AreaTree(points), centres);
        TIndexPoints planned = PlainOV2Points(plain);
        const double read = AverageRecordsRead(PlanIndex(planned, plain.size()).AreaTree(planned), centres);
        EXPECT_LE(read, medianSplit + 1e-9);
        EXPECT_DOUBLE_EQ(check.recordsRead, read);
    }
}

TEST(OV2Index, RootBoxSpansTheWholeWidthAcross180Degrees) {
    TPOIList list;
    list.Add("east", {}, 17999999, 0);
    list.Add("west", {}, -17999999, 0);
    const QByteArray indexed = IndexedOV2Bytes(list, TOptions{});
    EXPECT_EQ(qint32(at32(indexed, 5)), 17999999);
    EXPECT_EQ(qint32(at32(indexed, 13)), -17999999);
}

// A million POIs on one place: one block, in list order, as fast as any other list.
TEST(OV2Index, OnePlaceAMillionTimes) {
    TPOIList list;
    list.Reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        list.Add("p", {}, 600000, 4500000);
    const QByteArray plain = OV2Bytes(list, POIBounds(list), TOptions{});
    const QByteArray indexed = IndexedOV2Bytes(list, TOptions{});
    EXPECT_EQ(indexed, plain) << "one area over the records in list order";
}

// The walk of the model on a small file by hand: a screen away from the second block skips it.
TEST(OV2Index, RecordsReadFollowsTheWalk) {
    TAreaTree tree;
    // root [0, 100000] with two leaves: [0, 10] holding 3 POIs and [100000, 100000] holding 2.
    tree.areas = {{{0, 0, 100000, 10}, 0, 3}, {{0, 0, 10, 10}, 3, 2}, {{100000, 0, 100000, 10}, 2, 3}};
    EXPECT_EQ(RecordsRead(tree, 0, 0), 1 + 1 + 3 + 1);
    EXPECT_EQ(RecordsRead(tree, 100000 - 10000, 0), 1 + 1 + 1 + 2) << "bounds inclusive";
    EXPECT_EQ(RecordsRead(tree, 50000, 0), 1 + 1 + 1);
    EXPECT_EQ(RecordsRead(tree, 0, 7011), 1) << "the root missed: its block is skipped";
    tree.topPOIs = 4;
    EXPECT_EQ(RecordsRead(tree, 0, 7011), 5);
}

// Counted by area record, the average is the walk's over every screen: also where boxes do not nest,
// miss the POIs of their block or have their bounds the wrong way round, and where a block ends
// before its own start.
TEST(OV2Index, AverageRecordsReadIsTheWalksOverEveryScreen) {
    QRandomGenerator random(3);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        TAreaTree tree;
        const int count = random.bounded(1, 40);
        std::vector<int> ends{count}; // of the blocks holding the next area; they nest as in a file
        for (int i = 0; i < count; ++i) {
            while (ends.back() <= i)
                ends.pop_back();
            const int next =
                random.bounded(6) == 0 ? random.bounded(i + 1) : random.bounded(i + 1, ends.back() + 1);
            TAreaBox box;
            box.minLong = random.bounded(60000);
            box.maxLong = box.minLong + random.bounded(-5000, 20000);
            box.minLat = random.bounded(60000);
            box.maxLat = box.minLat + random.bounded(-5000, 20000);
            tree.areas.push_back({box, random.bounded(5), next});
            if (next > i + 1)
                ends.push_back(next);
        }
        tree.topPOIs = random.bounded(3);
        std::vector<TPlace> centres(size_t(random.bounded(1, 60)));
        for (TPlace& c : centres)
            c = {random.bounded(-10000, 80000), random.bounded(-10000, 80000)};
        centres.push_back(centres.front()); // a place twice
        double sum = 0;
        for (const TPlace& c : centres)
            sum += double(RecordsRead(tree, c.long_, c.lat));
        EXPECT_DOUBLE_EQ(AverageRecordsRead(tree, centres), sum / double(centres.size()));
    }
}

// The corpus: the goals on stations_all, and on every file no worse than a median split into 20s.
TEST(OV2Index, CorpusFiles) {
    if (!QFileInfo(QStringLiteral(PINMARQ_CORPUS_DIR)).isDir())
        GTEST_SKIP() << "no corpus at " PINMARQ_CORPUS_DIR;
    for (const char* name : {"stations_all.ov2", "stations_DE.ov2", "stations_GR.ov2", "swiss.ov2"}) {
        SCOPED_TRACE(name);
        TByteSink sink;
        ConvertPOIFileToOV2(QStringLiteral(PINMARQ_CORPUS_DIR "/") + QLatin1StringView(name), sink);
        const QByteArray plain = sink.Bytes();
        const QByteArray indexed = IndexedOV2Bytes(plain);
        IndexChecker(plain, indexed).check();
        TIndexPoints points = PlainOV2Points(plain);
        std::vector<TPlace> centres;
        for (const TIndexPoint& p : points)
            centres.push_back({p.long_, p.lat});
        const double read = CheckOV2(indexed, 1252).recordsRead;
        EXPECT_LE(read, AverageRecordsRead(MedianSplitIndex(points, 20).AreaTree(points), centres));
        EXPECT_LE(indexed.size(), plain.size() + plain.size() / 10);
        if (QByteArrayView(name) == "stations_all.ov2") {
            EXPECT_LE(read, 55);
        }
    }
}

// The convert gathers the places of the records as it writes them, and starts over with them when
// its reader does (here the KML reader's plain way gives up at a name it does not take, after two
// placemarks): the file is the one made from walking the plain records.
TEST(OV2Index, ConvertGathersThePlacesItWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString placemarks;
    for (int i = 0; i < 300; ++i)
        placemarks += QStringLiteral("<Placemark><name>P%1</name>%2<Point><coordinates>%3,%4</coordinates>"
                                     "</Point></Placemark>")
                          .arg(i)
                          .arg(i == 2 ? QStringLiteral("<ExtendedData><donn\u00e9es>x</donn\u00e9es></ExtendedData>")
                                      : QString())
                          .arg(double(i % 17) * 0.37 - 3)
                          .arg(double(i % 23) * 0.21 + 40);
    const QString kml = dir.filePath(QStringLiteral("in.kml"));
    {
        QFile f(kml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document>%1</Document></kml>")
                    .arg(placemarks)
                    .toUtf8());
    }
    const QString ov2 = dir.filePath(QStringLiteral("in.ov2"));
    ConvertPOIFile(kml, ov2, QDateTime());
    // Large enough that the two halves of the index are written to the file at once.
    const QString large = dir.filePath(QStringLiteral("large.ov2"));
    {
        TPOIList list;
        QRandomGenerator random(5);
        for (int i = 0; i < 140000; ++i)
            list.Add(QByteArray(QByteArray("P") + QByteArray::number(i)), i % 3 ? QByteArray() : QByteArray("id"),
                     random.bounded(-18000000, 18000000), random.bounded(-9000000, 9000000));
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OV2Bytes(list, POIBounds(list), TOptions{}));
    }
    for (const auto& [in, count] : {std::pair{kml, 300}, std::pair{ov2, 300}, std::pair{large, 140000}}) {
        SCOPED_TRACE(in.toStdString());
        TByteSink sink;
        TIndexPointCollector places;
        ASSERT_EQ(ConvertPOIFileToOV2(in, sink, &places).count, count);
        const TIndexPoints gathered = places.Take();
        const TIndexPoints walked = PlainOV2Points(sink.Bytes());
        ASSERT_EQ(gathered.size(), walked.size());
        for (size_t i = 0; i < walked.size(); ++i)
            EXPECT_TRUE(gathered[i].long_ == walked[i].long_ && gathered[i].lat == walked[i].lat &&
                        gathered[i].key == walked[i].key)
                << i;
        const QString out = dir.filePath(QStringLiteral("indexed.ov2"));
        ASSERT_EQ(ConvertPOIFileIndexed(in, out).count, count);
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), IndexedOV2Bytes(sink.Bytes()));
        EXPECT_EQ(QDir(dir.path())
                      .entryList(QStringList{QStringLiteral("*.pinmarq-*")}, QDir::Hidden | QDir::Files),
                  QStringList())
            << "the plain file is gone";
    }
}

namespace {

// The files of `folder`, hidden ones included, sorted.
QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

std::string shown(const QStringList& names) {
    return names.join(u' ').toStdString();
}

// Makes this process's file systems refuse unnamed temporary files, as vfat, exFAT and FUSE do: an
// open with O_TMPFILE fails with EOPNOTSUPP. False where the system takes no such filter.
bool withoutUnnamedFiles() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])), // the flags' low half
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Runs an indexed convert of `in` to `out` in a forked process whose files may grow to 256 KiB only,
// on file systems without unnamed temporary files; `onTooLarge` is the action of SIGXFSZ there.
// Returns the wait status.
int convertCutOff(const QString& in, const QString& out, void (*onTooLarge)(int)) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit size{256 << 10, 256 << 10};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (!withoutUnnamedFiles())
            UseNamedTemporaryFiles(true); // the same way for our own temporary files
        RemoveTemporaryFileOnSignals();
        std::signal(SIGXFSZ, onTooLarge);
        try {
            ConvertPOIFileIndexed(in, out);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

int endingSignal = 0;

} // namespace

// The plain file of an indexed convert is a temporary file as a save's is. Where it must be named,
// it is hidden and not taken for a POI file (".OUT.pinmarq-XXXXXX"); SIGINT, SIGTERM and SIGHUP
// remove it, and what a harder end left is removed by the next save in the folder a day later.
TEST(OV2Index, ConvertIndexedLeavesNoTemporaryFile) {
    TempDir dir;
    TPOIList list;
    for (int i = 0; i < 20000; ++i)
        list.Add(QByteArray(QByteArray("POI ") + QByteArray::number(i)), QByteArray(), i * 37 % 100000,
                 i * 91 % 70000);
    const QString in = dir.write(QStringLiteral("in.ov2"), OV2Bytes(list, POIBounds(list), TOptions{}));
    const QString out = dir.write(QStringLiteral("out.ov2"), "old");
    const QStringList before = filesIn(dir.path({}));

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        endingSignal = signal;
        // The signal comes while the plain file is written.
        const int status = convertCutOff(in, out, [](int) { ::raise(endingSignal); });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(shown(filesIn(dir.path({}))), shown(before));
        EXPECT_EQ(TempDir::read(out), "old");
    }

    // Ended by a signal nothing can handle (here the file size limit's own): the plain file stays.
    const int status = convertCutOff(in, out, SIG_DFL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    QStringList left = filesIn(dir.path({}));
    for (const QString& name : before)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 1) << shown(left);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.out\\.ov2\\.pinmarq-[A-Za-z0-9]{6}$"))
                    .match(left[0])
                    .hasMatch())
        << left[0].toStdString();
    const QByteArray stale = QFile::encodeName(dir.path(left[0]));
    const timespec dayAndMore[2] = {{::time(nullptr) - 25 * 60 * 60, 0}, {::time(nullptr) - 25 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.constData(), dayAndMore, 0), 0);
    ASSERT_EQ(ConvertPOIFileIndexed(in, out).count, 20000);
    EXPECT_EQ(shown(filesIn(dir.path({}))), shown(before)) << "the stale plain file is removed";
    EXPECT_EQ(CheckOV2File(out, 1252).pois.count, 20000);
}
