#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

using namespace ink;

namespace {

// A unit quad in the xy plane: uv (0,0) at the lower-left corner, two clockwise triangles.
MeshPtr UnitQuad() {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->triangles = {0, 1, 2, 2, 3, 0};
  return m;
}

// Straight into the screen, as the orthographic camera casts.
Ray Down(float x, float y, float z = -10) {
  return {{x, y, z}, {0, 0, 1}};
}

struct PhysicsScene : ::testing::Test {
  Scene scene;
  SceneObject* Quad(const char* name, Vec3 pos, Vec3 scale = {1, 1, 1}, float rot = 0) {
    auto* o = scene.CreateObject(name);
    o->transform().localPosition = pos;
    o->transform().localScale = scale;
    o->transform().localRotationZ = rot;
    o->AddComponent<MeshCollider>()->sharedMesh = UnitQuad();
    return o;
  }
};

}  // namespace

TEST_F(PhysicsScene, QuadHitGivesExactTextureCoordinate) {
  // 4 x 2 world units centred on (10, 20), 15 units in front of the rays.
  Quad("Canvas", {10, 20, 5}, {4, 2, 1});
  // And the same size turned a quarter turn: local +x points up the world y axis.
  Quad("Turned", {0, 0, 5}, {4, 2, 1}, 90);
  struct Case {
    float x, y, u, v;
  } cases[] = {
      {8, 19, 0, 0},           {12, 21, 1, 1}, {8, 21, 0, 1},  {12, 19, 1, 0},   {10, 20, .5f, .5f},
      {11, 19.5f, .75f, .25f}, {1, 2, 1, 0},   {-1, -2, 0, 1}, {0, 0, .5f, .5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(c.x, c.y), hit)) << c.x << "," << c.y;
    EXPECT_EQ(hit.textureCoord.x, c.u) << c.x << "," << c.y;
    EXPECT_EQ(hit.textureCoord.y, c.v) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(hit.distance, 15);
    EXPECT_FLOAT_EQ(hit.point.z, 5);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Down(12.01f, 20), hit));  // just right of the canvas
  EXPECT_FALSE(Physics::Raycast(Down(1.5f, 0), hit));     // beside the turned quad's short side
}

TEST_F(PhysicsScene, QuadSeenEdgeOnOrBehindTheRayMisses) {
  Quad("Canvas", {0, 0, 0});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({{-5, 0, 0}, {1, 0, 0}}, hit));  // in its plane
  EXPECT_FALSE(Physics::Raycast({{0, 0, 1}, {0, 0, 1}}, hit));   // pointing away
  EXPECT_TRUE(Physics::Raycast({{0, 0, 1}, {0, 0, -1}}, hit));   // the back face counts
  EXPECT_FALSE(Physics::Raycast(Down(0, 0), hit, 9.5f));         // farther than the limit
}

TEST_F(PhysicsScene, MeshColliderTakesTheMeshOfItsFilter) {
  auto* o = scene.CreateObject("Body");
  auto mesh = UnitQuad();
  {
    BuildScope build(scene);
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<MeshCollider>();
  }
  EXPECT_EQ(o->GetComponent<MeshCollider>()->sharedMesh, mesh);
}

TEST_F(PhysicsScene, BoxFollowsItsObjectsRotationAndScale) {
  // A flat 2 x 2 square turned 45 degrees: its corners lie on the axes at about 1.41.
  auto* o = scene.CreateObject("Diamond");
  o->transform().localRotationZ = 45;
  o->AddComponent<BoxCollider>()->size = {2, 2, 0};
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{1.3f, 0, true}, {0, -1.3f, true}, {0.9f, 0.9f, false}, {1.5f, 0, false}};
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast(Down(c.x, c.y), hit), c.hit) << c.x << "," << c.y;
  }
  // Scaled by a parent, the same collider grows.
  auto* parent = scene.CreateObject("Parent");
  parent->transform().localScale = {2, 2, 1};
  o->SetParent(parent);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Down(2.5f, 0), hit));
  EXPECT_FLOAT_EQ(hit.distance, 10);
  EXPECT_EQ(hit.collider, o->GetComponent<BoxCollider>());
}

TEST_F(PhysicsScene, SolidBoxIsHitOnItsNearFaceButNotFromInside) {
  auto* o = scene.CreateObject("Crate");
  o->transform().localPosition = {0, 0, 4};
  o->AddComponent<BoxCollider>()->size = {2, 2, 2};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Down(0.5f, 0.5f), hit));
  EXPECT_FLOAT_EQ(hit.distance, 13);  // the face at z = 3
  EXPECT_FLOAT_EQ(hit.point.z, 3);
  EXPECT_FALSE(Physics::Raycast(Down(0, 0, 4), hit));
  EXPECT_FALSE(Physics::Raycast({{-5, 0, 6}, {1, 0, 0}}, hit));  // passes above it
}

TEST_F(PhysicsScene, NearestHitAmongTheLayersOfTheMask) {
  auto* front = Quad("Front", {0, 0, 0});
  auto* back = Quad("Back", {0, 0, 2});
  front->SetLayer(8);
  back->SetLayer(9);
  struct Case {
    int mask;
    SceneObject* expected;
  } cases[] = {{kAllLayers, front},          {1 << 8, front},    {1 << 9, back},
               {(1 << 8) | (1 << 9), front}, {1 << 10, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(Down(0, 0), hit, std::numeric_limits<float>::infinity(), c.mask);
    EXPECT_EQ(got, c.expected != nullptr) << c.mask;
    if (got) {
      EXPECT_EQ(&hit.collider->object(), c.expected) << c.mask;
    }
  }
  // Disabled colliders and inactive objects are not there for rays.
  RaycastHit hit;
  front->GetComponent<MeshCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Down(0, 0), hit));
  EXPECT_EQ(&hit.collider->object(), back);
  back->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Down(0, 0), hit));
}

TEST_F(PhysicsScene, BrokenMeshIsSkippedNotRead) {
  auto* o = scene.CreateObject("Broken");
  auto m = UnitQuad();
  m->triangles = {0, 1, 7, 2, 3, 0};  // first triangle names a vertex that is not there
  m->uv.clear();
  o->AddComponent<MeshCollider>()->sharedMesh = m;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Down(0.25f, -0.25f), hit));  // inside the good triangle
  EXPECT_EQ(hit.textureCoord, (Vec2{0, 0}));                // no uv to interpolate
  EXPECT_FALSE(Physics::Raycast(Down(-0.25f, 0.25f), hit));
}
