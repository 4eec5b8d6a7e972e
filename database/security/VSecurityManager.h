// The security of a database: its users and groups (two sets, by the sign of their
// identifiers), access granters (a feature and the group that may use it) and SQL schemas
// with the groups holding rights on them; password checks, security tokens and login.
// Everything is kept in four value bags stored as the resources 'PAQ7' 0 to 3 of the
// database's resource container; changes are saved by Validate.
//
// Free access: while user 1 (the designer) has no password, every token request accepts
// any password and SQL rights are granted (IsFreeAccess, the one place that decides it).
// It never applies to a remote client, whose server checks its own accounts.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "database/security/VSecurityItems.h"
#include "platform/bedrock/tasks/VCriticalSection.h"

namespace q7 {

class CPseudoResContainer;
class IQ7RequestChannel;
class VSecurityManager;

enum ESecurityManagerResource : vkit::sLONG {
  eSecurityResource_PositiveIDs = 0,
  eSecurityResource_NegativeIDs = 1,
  eSecurityResource_AccessGranters = 2,
  eSecurityResource_SQLSchemas = 3,
};

enum ETokenError : vkit::sLONG { eTokenError_None = 0, eTokenError_UserNotFound = 1, eTokenError_BadPassword = 2 };

// One set of users and groups (resource 0 or 1).
class VSecurityProvider : public vkit::VRefCountedObject {
 public:
  VSecurityProvider(ESecurityManagerResource resource, vkit::VValueBag* root);
  ESecurityManagerResource GetResource() const { return fResource; }
  VItemsIndex<VUser>& Users() { return *fUsers; }
  VItemsIndex<VGroup>& Groups() { return *fGroups; }
  const VItemsIndex<VUser>& Users() const { return *fUsers; }
  const VItemsIndex<VGroup>& Groups() const { return *fGroups; }
  vkit::VValueBag* GetRootBag() const { return fRoot.Get(); }
  bool HasChanged() const { return fChanged || fUsers->IsChanged() || fGroups->IsChanged(); }
  void SetDirty() { fChanged = true; }
  void ClearChanged();
  bool Exists(vkit::sLONG id) const;
  vkit::sLONG GetVersion() const;
  void SetVersion(vkit::sLONG version);
  // Converts clear passwords read from storage; true when any was.
  bool ConvertClearPasswords();
  void RemoveFromGroups(vkit::sLONG id);
  // The root bag in its stream form.
  bool CreateHandleFromSourceBag(std::vector<uint8_t>& outData) const;

 private:
  ESecurityManagerResource fResource;
  vkit::VValueBagPtr fRoot;
  vkit::VRefPtr<VItemsIndex<VUser>> fUsers;
  vkit::VRefPtr<VItemsIndex<VGroup>> fGroups;
  bool fChanged = false;
};

// The identity of a logged-in user. Its fields never change.
class VSecurityToken : public vkit::VRefCountedObject {
 public:
  VSecurityToken(VSecurityManager* manager, vkit::sLONG user, const vkit::VString& sessionDigest);
  vkit::sLONG GetUserID() const { return fUser; }
  void GetUserName(vkit::VString& outName) const { outName = fName; }
  bool IsDesigner() const { return fUser == 0 || fUser == 1; }
  bool IsAdmin() const { return vkit::uLONG(fUser) <= 2; }
  bool IsInGroup(vkit::sLONG group) const;
  // The user's default owner group.
  vkit::sLONG GetDefaultOwner() const;
  // The MD5 digest of the password given when the token was made (in memory only): what a
  // server is told at login.
  const vkit::VString& GetSessionDigest() const { return fSessionDigest; }
  VSecurityManager* GetManager() const { return fManager; }

 private:
  VSecurityManager* fManager;  // not retained
  vkit::VString fName;
  vkit::sLONG fUser;
  vkit::VString fSessionDigest;
};

// The data-tool log the consistency check reports to (string list 8020, items 1 to 14,
// with the values Name and Name2).
class ISecurityCheckLog {
 public:
  virtual ~ISecurityCheckLog() = default;
  virtual void Report(bool isError, vkit::sLONG item, const vkit::VString& name, const vkit::VString& name2) = 0;
};

class VSecurityManager : public vkit::VRefCountedObject {
 public:
  static constexpr vkit::sLONG EVERYONE = 0;
  static constexpr vkit::sLONG NOBODY = 1;
  enum eLoginSheme { eLoginSheme_Process = 0, eLoginSheme_Application = 1 };

  // Over a database's resource container (null: nothing is loaded or saved). remoteClient:
  // the database is served by a server (no free access, changes saved there, request 20).
  explicit VSecurityManager(CPseudoResContainer* container, bool remoteClient = false);
  ~VSecurityManager() override;

  // --- lifecycle and storage
  bool BaseOpened();
  bool InitAsDefaults();
  bool Validate();
  void BaseClosed();
  bool Sync();
  bool IsLoaded() const { return fLoaded; }
  // The listener of 'PAQ7' changes on a remote client: marks the part for Sync.
  void MarkForSync(vkit::sLONG resource);
  // The update of older security data: version 2 from then on; SQL schema 1 gets the
  // groups of the three legacy SQL access settings when given.
  struct SQLAccessGroups { vkit::sLONG fReadOnly = 1, fReadWrite = 1, fFull = 1; };
  void UpdateVersion(const SQLAccessGroups* legacySQLGroups);
  // A legacy group number made a group identifier; false when it is left as it is.
  bool ConvertGroupIDFromIndex(vkit::sLONG& number) const;

  // --- settings
  void SetSettings(vkit::sLONG designAccessGroup, vkit::sLONG defaultUser);
  vkit::sLONG GetDesignAccessGroup();
  vkit::sLONG GetDefaultUser();

  // --- queries
  bool Exists(vkit::sLONG id) const;
  vkit::sLONG FindUserByName(const vkit::VString& name) const;
  vkit::sLONG FindGroupByName(const vkit::VString& name) const;
  bool GetUserNameByID(vkit::sLONG id, vkit::VString& outName) const;
  bool GetGroupNameByID(vkit::sLONG id, vkit::VString& outName) const;
  size_t GetUsersList(vkit::sLONG resource, std::vector<VSecurityID>& out, vkit::sLONG granter = 0);
  size_t GetGroupsList(vkit::sLONG resource, std::vector<VSecurityID>& out) const;
  size_t GetUsersCount(vkit::sLONG resource) const;
  size_t GetGroupsCount(vkit::sLONG resource) const;
  struct UserAttributes {
    vkit::VString fName, fStartupMethod;
    vkit::sLONG fUseCount = 0;
    LegacyDate fLastUse;
    vkit::sLONG fDefaultOwner = 0;
    std::vector<vkit::sLONG> fGroups;
  };
  bool GetUserAttributes(vkit::sLONG user, UserAttributes& out) const;
  // The name and the stored MD5 digest of an older structure; the digest is empty for a
  // password kept as a slow hash (the caller computes the digest of a typed password).
  bool GetUserNameAndCypheredPassword(vkit::sLONG user, vkit::VString& outName, vkit::VString& outDigest) const;
  bool GetStartupMethod(vkit::sLONG user, vkit::VString& outMethod) const;
  size_t GetGroupMembers(vkit::sLONG group, std::set<vkit::sLONG>& outMembers) const;
  vkit::sLONG GetGroupOwner(vkit::sLONG group) const;
  bool IsInGroup(vkit::sLONG group, vkit::sLONG user) const;
  vkit::sLONG GetCodepassModifpass(vkit::sLONG access) const;

  // --- changes (saved by the next Validate)
  vkit::sLONG CreateUser(vkit::sLONG resource, const vkit::VString& name);
  vkit::sLONG CreateGroup(vkit::sLONG resource, const vkit::VString& name);
  // Null arguments leave their property as it is.
  bool SetUserAttributes(vkit::sLONG user, const vkit::VString& name, const vkit::VString& startupMethod,
                         const vkit::VString* password, vkit::sLONG useCount, const LegacyDate& lastUse,
                         const vkit::sLONG* defaultOwner, const std::vector<vkit::sLONG>* groups);
  bool SetGroupAttributes(vkit::sLONG group, const vkit::VString& name, vkit::sLONG owner,
                          const std::vector<vkit::sLONG>* members);
  bool ChangeUserPassword(vkit::sLONG user, const vkit::VString& password);
  void Delete(vkit::sLONG id);

  // --- access granters and SQL schemas
  vkit::sLONG GetGranterGroup(vkit::sLONG granter, const vkit::VString* name);
  void SetGranterGroup(vkit::sLONG granter, vkit::sLONG group, const vkit::VString* name);
  vkit::VError SQLSchemaCreate(vkit::sLONG schema, const vkit::VString& name);
  vkit::VError SQLSchemaDelete(vkit::sLONG schema);
  vkit::VError SQLSchemaRename(vkit::sLONG schema, const vkit::VString& name);
  bool SQLSchemaExists(vkit::sLONG schema) const;
  bool SQLSchemaExists(const vkit::VString& name) const;
  vkit::VError SQLSchemaDescribe(vkit::sLONG schema, vkit::sLONG* outRead, vkit::sLONG* outReadWrite, vkit::sLONG* outAll) const;
  vkit::VError SQLSchemaGrant(vkit::sLONG right, vkit::sLONG schema, vkit::sLONG group);
  vkit::VError SQLSchemaRevoke(vkit::sLONG right, vkit::sLONG schema) { return SQLSchemaGrant(right, schema, NOBODY); }
  bool SQLSchemaAreGranted(vkit::sLONG user, const std::set<vkit::sLONG>& read, const std::set<vkit::sLONG>& readWrite,
                           const std::set<vkit::sLONG>& all) const;

  // --- passwords, tokens and login
  bool IsFreeAccess() const;
  bool ValidateUserPassword(vkit::sLONG user, bool bypass, const vkit::VString& password, bool isDigest);
  vkit::VRefPtr<VSecurityToken> RetainToken(vkit::sLONG user, const vkit::VString& password, bool isDigest);
  vkit::VRefPtr<VSecurityToken> RetainToken(const vkit::VString& name, const vkit::VString& password, bool isDigest,
                                            ETokenError* outError);
  // Without any check: for the configured generic web user and the engine's own calls.
  vkit::VRefPtr<VSecurityToken> RetainToken(vkit::sLONG user);
  // Attaches the token to the current process (and, for the application scheme, to the
  // other user processes); on a remote client announces it first over the channel
  // (request 20) unless localOnly.
  bool Login(VSecurityToken* token, eLoginSheme scheme, bool localOnly, IQ7RequestChannel* channel = nullptr);
  void Logout();

  // --- older formats, users as a block, consistency (VSecurityLegacy.cpp)
  // Converts a users-and-groups block of an older version into set k (0 or 1).
  bool LoadProviderOldHandle(vkit::sLONG k, const uint8_t* data, size_t size, VSecurityProvider* set0,
                             VSecurityProvider* set1);
  // The resource 1 set (and resource 0's after it when both) in stream form.
  bool CreateUGHandle(bool both, std::vector<uint8_t>& outData) const;
  // Replaces the set of resource 1 by a block ('VBAG' stream or older records); false and
  // nothing changed when it cannot be read or its sets are unusable.
  bool LoadFromUGHandle(const uint8_t* data, size_t size);
  // 0 nothing found, 1 something found (reported, and repaired when asked), -1 unusable.
  vkit::sLONG SanityCheck(bool repair, ISecurityCheckLog* log);
  static vkit::sLONG ConsistencyCheck(VSecurityProvider* set0, VSecurityProvider* set1, bool repair,
                                      ISecurityCheckLog* log);
  // Resources of an older structure, one at a time ('grac' and 'PAQ7' 0 and 1), then the
  // finishing step over the converted container.
  static bool ConvertFromOlders(CPseudoResContainer* container, vkit::OsType type, vkit::sLONG id,
                                std::vector<uint8_t>& block, bool enciphered);
  static bool ConvertFromOldersPostProcessor(CPseudoResContainer* container);

  // --- for the other security files
  vkit::VRefPtr<VSecurityProvider> GetProvider(vkit::sLONG resource) const;
  vkit::VRefPtr<VUser> RetainUser(vkit::sLONG id) const;
  vkit::VRefPtr<VGroup> RetainGroup(vkit::sLONG id) const;
  bool _SaveToPseudoResource(vkit::sLONG resource, bool force);
  bool _InitFromPseudoRessource(vkit::sLONG resource);
  bool _InitDatas(vkit::sLONG resource);
  void _SetProvider(VSecurityProvider* provider);

  // The default names of users 1 and 2 (localized texts of list 133 item 1 and list 132
  // item 7 when a lookup is installed; "Designer" and "Administrator" otherwise).
  static vkit::VString DefaultUserName(vkit::sLONG user);
  static void SetDefaultUserNameLookup(std::function<vkit::VString(vkit::sLONG)> lookup);

 private:
  bool _IsInGroup(vkit::sLONG group, vkit::sLONG user, std::set<vkit::sLONG>& visited) const;
  void _CreateDefaultUsersIfNeeded();
  void _CreateDefaultSchemaIfNeeded();
  vkit::VRefPtr<VSecurityGranter> _GetGranter(vkit::sLONG granter, const vkit::VString* name, bool create);
  bool _UserNameTaken(const vkit::VString& name, vkit::sLONG except) const;
  bool _GroupNameTaken(const vkit::VString& name, vkit::sLONG except) const;
  void _RemoveFromGroups(vkit::sLONG id);

  mutable vkit::VCriticalSection fLock;
  CPseudoResContainer* fContainer;
  bool fRemote;
  bool fWritable;
  bool fLoaded = false;
  vkit::sLONG fSyncMarks = 0;
  vkit::VRefPtr<VSecurityProvider> fProviders[2];
  vkit::VValueBagPtr fGrantersRoot, fSchemasRoot;
  vkit::VRefPtr<VItemsIndex<VSecurityGranter>> fGranters;
  vkit::VRefPtr<VItemsIndex<VSchemaGranter>> fSchemas;
  std::vector<vkit::VRefPtr<VSecurityToken>> fTokens;
  vkit::sLONG fDesignAccessGroup = 0, fDefaultUser = 0;
};

}  // namespace q7
