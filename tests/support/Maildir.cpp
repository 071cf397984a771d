/*
 * Works on a Maildir straight through the file system, without asking the IMAP server. Delivery
 * completes a file under tmp/ and only then renames it into new/, so whoever lists new/ meets
 * whole messages. Emptying and flag reading walk the same folders, and flags come from the file
 * names alone. Delivery and the message builder share one name generator, for the file name and
 * the Message-ID.
 */
#include "support/Maildir.hpp"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace tovrin::testing {
namespace {

namespace fs = std::filesystem;

// The counter keeps two names apart when both fall in the same microsecond, the process id those
// of parallel test programs. At 1700000000000042 microseconds the first name starts
// "1700000000.M42P", then the process id and "Q0".
std::string uniqueName() {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return std::to_string(micros / 1'000'000) + ".M" + std::to_string(micros % 1'000'000) + "P" +
           std::to_string(::getpid()) + "Q" + std::to_string(counter++) + ".tovrin-test";
}

} // namespace

void deliverToMaildir(const std::string& maildir, std::string_view message, Date received) {
    struct stat owner {};
    // Checks that the Maildir exists and also fetches the owner that the new file is given below.
    if (::stat(maildir.c_str(), &owner) != 0) {
        throw std::runtime_error("no Maildir at " + maildir);
    }
    const std::string name = uniqueName();
    const std::string staged = maildir + "/tmp/" + name;
    {
        // The block closes the stream before the times are set, as a later write would move the
        // mtime again.
        std::ofstream file(staged, std::ios::binary);
        file.write(message.data(), static_cast<std::streamsize>(message.size()));
        // write() may only fill the stream's buffer; flushing brings a full disk to light here.
        if (!file.flush()) {
            throw std::runtime_error("cannot write " + staged);
        }
    }
    // Only root may give a file away; for an ordinary user it stays with the user who runs the
    // test.
    if (::geteuid() == 0 && ::chown(staged.c_str(), owner.st_uid, owner.st_gid) != 0) {
        throw std::runtime_error("cannot hand " + staged + " to the mail user");
    }
    ::chmod(staged.c_str(), 0600);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(received.time_since_epoch()).count();
    // Access and modification time, each as seconds and the microseconds left over:
    // 1700000000250000 becomes {1700000000, 250000}.
    const timeval times[2] = {{micros / 1'000'000, micros % 1'000'000},
                              {micros / 1'000'000, micros % 1'000'000}};
    if (::utimes(staged.c_str(), times) != 0) {
        throw std::runtime_error("cannot set the time of " + staged);
    }
    // Must come last: owner, mode and mtime move along with the file, so it appears in new/ with
    // all of them set.
    fs::rename(staged, maildir + "/new/" + name);
}

// The three folders themselves stay; a missing one makes directory_iterator throw.
void emptyMaildir(const std::string& maildir) {
    for (const char* folder : {"new", "cur", "tmp"}) {
        for (const auto& entry : fs::directory_iterator(maildir + "/" + folder)) {
            fs::remove(entry.path());
        }
    }
}

std::vector<std::string> maildirFlags(const std::string& maildir) {
    std::vector<std::string> flags;
    for (const char* folder : {"new", "cur"}) {
        for (const auto& entry : fs::directory_iterator(maildir + "/" + folder)) {
            const std::string name = entry.path().filename().string();
            // "1.M2P3Q4.host:2,FS" gives "FS"; the 3 skips the marker ":2,". The order of the
            // results is that of the directory listing, which is unspecified.
            const auto info = name.rfind(":2,");
            flags.push_back(info == std::string::npos ? "" : name.substr(info + 3));
        }
    }
    return flags;
}

// "Tue, 03 Mar 2026 09:15:02 +0000", whatever the process's locale.
std::string rfc5322Date(Date date) {
    // Fixed tables, indexed by tm_wday (0 is Sunday) and tm_mon (0 is January), because strftime's
    // names follow the locale.
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday],
                  utc.tm_mday, months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

// Subject, sender and body go in unchanged, so line ends inside the body are up to the caller.
std::string plainTextMessage(std::string_view subject, std::string_view body, std::string_view from,
                             Date sent) {
    std::string message;
    message += "Date: " + rfc5322Date(sent) + "\r\n";
    message += "From: " + std::string(from) + "\r\n";
    message += "To: User <user@example.com>\r\n";
    message += "Subject: " + std::string(subject) + "\r\n";
    message += "Message-ID: <" + uniqueName() + "@example.com>\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: text/plain; charset=utf-8\r\n";
    message += "\r\n";
    message += std::string(body) + "\r\n";
    return message;
}

} // namespace tovrin::testing
