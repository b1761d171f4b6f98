#include <gtest/gtest.h>

#include "server/RequestLog.h"

namespace {

LoggedRequest request(int type, size_t bytes) {
    LoggedRequest logged;
    logged.path = "/p";
    logged.type = type;
    logged.fields.emplace_back("msg", std::string(bytes, 'm'));
    return logged;
}

std::vector<int> typesOf(const std::vector<LoggedRequest>& requests) {
    std::vector<int> types;
    for (const LoggedRequest& logged : requests) types.push_back(logged.type);
    return types;
}

// A reader that follows the log sees each request once, also after the
// oldest have been dropped to stay inside the bound.
TEST(RequestLogTest, ReaderFollowingTheLogSeesEachKeptRequestOnce) {
    RequestLog log(1000);
    size_t seen = 0;
    log.add(request(1, 100));
    log.add(request(2, 100));
    EXPECT_EQ(typesOf(log.since(seen)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.since(seen).empty());
    for (int type = 3; type <= 12; ++type) log.add(request(type, 300));
    // Only the newest three fit; the reader gets exactly those.
    EXPECT_EQ(typesOf(log.since(seen)), (std::vector<int>{10, 11, 12}));
    EXPECT_LE(log.byteSize(), 1000u);
    log.add(request(13, 300));
    EXPECT_EQ(typesOf(log.since(seen)), (std::vector<int>{13}));
    log.clear();
    log.add(request(14, 10));
    EXPECT_EQ(typesOf(log.since(seen)), (std::vector<int>{14}));
}

}  // namespace
