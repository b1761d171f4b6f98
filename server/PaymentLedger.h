#pragma once

#include <map>
#include <string>

// The bill numbers the payment stand-in confirmed, each for one goods code,
// and whether the game money of the bill was credited. Kept in the state
// directory ("payment_ledger.json") when there is one, so a restarted
// server neither forgets a payment nor credits it twice. Not thread-safe:
// the server uses it under its lock.
class PaymentLedger {
public:
    enum class Check { Unknown, OtherGoods, Credited, Open };

    // stateDir empty keeps the ledger in memory only.
    explicit PaymentLedger(std::string stateDir);

    // Reads the file; a missing file is an empty ledger. False (logged)
    // when the file exists but cannot be read.
    bool load();
    // A fresh random bill number confirmed for the goods code.
    std::string confirm(const std::string& goodsCode);
    Check check(const std::string& bill, const std::string& goodsCode) const;
    // Marks an open bill credited and writes the ledger; false when the
    // bill is not open or the file cannot be written (nothing changes then).
    bool credit(const std::string& bill);

private:
    struct Bill {
        std::string goodsCode;
        bool credited = false;
    };
    bool save() const;

    std::string _path;
    std::map<std::string, Bill> _bills;
};
