#pragma once

#include <memory>

class GameServer;
class GameTables;
class PaymentLedger;

// Buying goods with game money (220001), opening a payment order (300064)
// and the payment reports (300065), on the goods of "shop.xml" and the
// stored record. Money bought with real money is credited only for a bill
// the ledger holds as confirmed for the goods and not yet credited.
void registerShopHandlers(GameServer& server, std::shared_ptr<GameTables> tables,
                          PaymentLedger& ledger);
