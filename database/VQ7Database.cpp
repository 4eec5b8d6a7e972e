#include "database/VQ7Database.h"

#include <atomic>

namespace q7 {

namespace {
// Set by the main task as databases open and close, read by every process.
std::atomic<VQ7Database*> gDatabase_application{nullptr};
std::atomic<VQ7Database*> gDatabase_dialq7{nullptr};
}  // namespace

VQ7Database* GetApplicationDatabase() { return gDatabase_application.load(std::memory_order_acquire); }
void SetApplicationDatabase(VQ7Database* database) { gDatabase_application.store(database, std::memory_order_release); }
VQ7Database* GetDialogsDatabase() { return gDatabase_dialq7.load(std::memory_order_acquire); }
void SetDialogsDatabase(VQ7Database* database) { gDatabase_dialq7.store(database, std::memory_order_release); }

}  // namespace q7
