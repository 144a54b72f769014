/*
 * Builds the matrices that take a mesh from its own space to the screen. A model matrix is a
 * product of translate, rotate and scale; view moves the result into camera space, and perspective
 * into clip space. Products apply from right to left, and ortho serves the flat interface alone.
 */
#pragma once
// The few 4x4 matrices the renderer needs, column-major as OpenGL reads them. The world is left-handed
// (a camera looks along its +z), so the projection maps +z in front of the camera into the view.
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace app::gl {

// Starts as the identity, so the builders below set just the entries that differ.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another: at(1, 3) is m[13].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += at(i, k) * o.at(k, j);
                r.at(i, j) = sum;
            }
        return r;
    }

    static Mat4 translate(engine::Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(engine::Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    // The columns are the rotated axes.
    static Mat4 rotate(engine::Quat q) {
        Mat4 r;
        const engine::Vec3 x = q * engine::Vec3::right(), y = q * engine::Vec3::up(), z = q * engine::Vec3::forward();
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        return r;
    }
    // World to camera space: x right, y up, z forward.
    static Mat4 view(engine::Vec3 position, engine::Quat rotation) {
        // The inverse of a rotation is its transpose, so the camera's axes stand in the rows here,
        // not in the columns. The last column subtracts the camera's position measured along those
        // axes.
        const engine::Vec3 x = rotation * engine::Vec3::right(), y = rotation * engine::Vec3::up(),
                           z = rotation * engine::Vec3::forward();
        Mat4 r;
        r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -engine::Vec3::dot(x, position);
        r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -engine::Vec3::dot(y, position);
        r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -engine::Vec3::dot(z, position);
        return r;
    }
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        // Half the angle in radians: 60 degrees gives tan 30, so f is about 1.73.
        const float f = 1.0f / std::tan(fovYDegrees * 3.1415927f / 360.0f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
        // Copies z into w, so the division by w shrinks what is far. Depth runs from -1 at nearZ
        // to 1 at farZ.
        r.at(3, 2) = 1;
        r.at(3, 3) = 0;
        return r;
    }
    // Pixels, origin bottom left.
    static Mat4 ortho(float width, float height) {
        // Maps x from 0 to width, and y from 0 to height, onto -1 to 1.
        Mat4 r;
        r.at(0, 0) = 2 / width;
        r.at(1, 1) = 2 / height;
        r.at(2, 2) = -1;
        r.at(0, 3) = -1;
        r.at(1, 3) = -1;
        return r;
    }
};

}  // namespace app::gl
